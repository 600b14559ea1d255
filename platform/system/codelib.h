// Code libraries: real shared libraries of the host that a program loads by name from a folder
// of the machine, binds functions of by name, calls and frees, as a program loads a library of
// code on the system.
//
// How a code library reaches the machine. A code library is built against the platform's
// headers but does not carry the platform: its calls into the machine layer (registry, files,
// profile files, ...) stay open in its file and are bound, when it loads, to the platform of the
// program that loads it. So the library works on the same machine state as that program: the
// same open machine, registry, current folder and files, with nothing to hand over. For this:
//   - a code library is made with kelto_code_library (top CMakeLists.txt): a shared library whose
//     only exported names are the ones it declares;
//   - a program that loads code libraries is made a host with kelto_library_host: it exports its
//     symbols (ENABLE_EXPORTS) and carries whole every layer a library may call (not only the
//     parts the program itself uses).
// Every open call is bound at load time: a library that calls something the program does not
// carry does not load (LoadCodeLibrary gives 0 and CodeLibraryError says what is missing).
//
// Exported functions use the host's C calling convention (the 32-bit system's "callee removes
// the arguments" has no counterpart on the host); the caller states the signature.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "platform/runtime/error.h"
#include "platform/system/langlib.h"

namespace sys {

// An exported function as GetProcAddress returns it; cast to the export's own signature to call.
using CodeLibraryProc = void (*)();

// Loads a code library. The name is found as LoadLibrary finds a library (langlib.h): a name
// without a folder in the program folder, then the system folder; ".DLL" added to a name
// without an extension. Loading the same file again gives the same handle and counts one more
// use. Returns 0 when the file is not found, is not a shared library of the host, or calls
// something the program does not carry. Code-library handles lie in a range of their own, far
// from the handles of resource libraries, and only the calls of this module take them.
HMODULE LoadCodeLibrary(const std::string& name);
// Counts one use less; the library is unloaded after its last use. False for an unknown handle.
bool FreeCodeLibrary(HMODULE library);
// The library's export of that exact name, or nullptr when it has none (or the handle is not a
// loaded code library).
CodeLibraryProc GetProcAddress(HMODULE library, const std::string& exportName);
// Why the last LoadCodeLibrary that failed did so ("" after a success).
std::string CodeLibraryError();

// One export of a loaded library, bound by name at its first call (or by Bind) and called
// straight after that. It stays valid while the library stays loaded.
template <typename Signature>
class CodeLibraryExport;

template <typename R, typename... Args>
class CodeLibraryExport<R(Args...)> {
public:
    CodeLibraryExport(HMODULE library, std::string name) : library_(library), name_(std::move(name)) {}

    // Binds the export now; false when the library has none of that name.
    bool Bind() {
        if (!function_) function_ = reinterpret_cast<R (*)(Args...)>(GetProcAddress(library_, name_));
        return function_ != nullptr;
    }
    // Calls the export, binding it first when needed. Raises RtError 453 when the library has
    // no export of that name.
    R operator()(Args... args) {
        if (!Bind()) rt::Raise(453);
        return function_(args...);
    }
    const std::string& name() const { return name_; }

private:
    HMODULE library_;
    std::string name_;
    R (*function_)(Args...) = nullptr;
};

// Unloads every code library still loaded.
void ResetCodeLibState();

}  // namespace sys
