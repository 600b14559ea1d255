#include "platform/system/resource.h"

#include <map>
#include <string_view>

namespace sys {

namespace {

struct ResourceKey {
    HMODULE library = 0;
    std::int32_t id = 0;
};

// Found and loaded resources by handle; a handle names its resource, which is looked up in its
// library at every use, so a handle outliving its library finds nothing.
std::map<std::intptr_t, ResourceKey> g_found;
std::map<std::intptr_t, ResourceKey> g_loaded;
std::intptr_t g_nextHandle = 0x7000;

std::string_view Bytes(const ResourceKey& key) { return BitmapResourceBytes(key.library, key.id); }

std::intptr_t Remember(std::map<std::intptr_t, ResourceKey>& table, const ResourceKey& key) {
    const std::intptr_t handle = g_nextHandle++;
    table[handle] = key;
    return handle;
}

}  // namespace

HRSRC FindResourceA(HMODULE library, std::int32_t id, int type) {
    const ResourceKey key{library, id};
    if (type != RT_BITMAP || Bytes(key).empty()) return 0;
    for (const auto& [handle, known] : g_found)  // one handle for each resource
        if (known.library == library && known.id == id) return handle;
    return Remember(g_found, key);
}

HGLOBAL LoadResource(HMODULE library, HRSRC resource) {
    const auto it = g_found.find(resource);
    if (it == g_found.end() || it->second.library != library || Bytes(it->second).empty()) return 0;
    return Remember(g_loaded, it->second);
}

const void* LockResource(HGLOBAL loaded) {
    const auto it = g_loaded.find(loaded);
    if (it == g_loaded.end()) return nullptr;
    const std::string_view bytes = Bytes(it->second);
    return bytes.empty() ? nullptr : bytes.data();
}

std::uint32_t SizeofResource(HMODULE library, HRSRC resource) {
    const auto it = g_found.find(resource);
    if (it == g_found.end() || it->second.library != library) return 0;
    return static_cast<std::uint32_t>(Bytes(it->second).size());
}

int FreeResource(HGLOBAL loaded) { return g_loaded.erase(loaded) == 1 ? 1 : 0; }

void ResetResourceState() {
    g_found.clear();
    g_loaded.clear();
}

}  // namespace sys
