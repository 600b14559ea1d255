// Resources of a loaded resource library (langlib.h) as the system's resource calls hand them
// out: found, loaded, locked for reading, released.
//
// Only bitmap resources (type RT_BITMAP) are served: the resource is the BMP file without its
// file header (information header, colour table, pixels). A locked resource is read-only: it
// points into the loaded library, which every user of the library shares, so a caller that
// needs to change any of it works on a copy.
#pragma once
#include <cstdint>

#include "platform/system/langlib.h"

namespace sys {

using HRSRC = std::intptr_t;
using HGLOBAL = std::intptr_t;

constexpr int RT_BITMAP = 2;

// The resource of that number and type in the library; 0 when there is none.
HRSRC FindResourceA(HMODULE library, std::int32_t id, int type);
// The resource loaded; 0 for an unknown resource.
HGLOBAL LoadResource(HMODULE library, HRSRC resource);
// The first byte of a loaded resource; nullptr when the handle is not loaded or its library
// is gone.
const void* LockResource(HGLOBAL loaded);
// The resource's size in bytes; 0 for an unknown resource.
std::uint32_t SizeofResource(HMODULE library, HRSRC resource);
// Releases a loaded resource: 1, or 0 when the handle is not loaded.
int FreeResource(HGLOBAL loaded);

// Forgets every found and loaded resource.
void ResetResourceState();

}  // namespace sys
