#include "platform/system/codelib.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <map>

namespace sys {
namespace {

struct LoadedCodeLibrary {
    std::string identity;  // the file's canonical host path
    void* dl = nullptr;    // the host loader's handle
    int uses = 0;
};

// Code-library handles start far from those of resource libraries (langlib.cpp).
constexpr HMODULE kFirstHandle = 0x70000000;

std::map<HMODULE, LoadedCodeLibrary> g_codeLibraries;
HMODULE g_nextCodeHandle = kFirstHandle;
std::string g_lastError;

}  // namespace

HMODULE LoadCodeLibrary(const std::string& name) {
    const std::string host = FindLibraryFile(name);
    if (host.empty()) {
        g_lastError = "the file is not found";
        return 0;
    }
    const std::string identity = LibraryIdentity(host);
    for (auto& [handle, lib] : g_codeLibraries) {
        if (lib.identity == identity) {
            ++lib.uses;
            g_lastError.clear();
            return handle;
        }
    }
    // Every open call is bound now, so a library the program cannot serve fails here and not
    // in the middle of its work; its own names stay out of the program's.
    void* dl = ::dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        const char* why = ::dlerror();
        g_lastError = why ? why : "the file is not a code library";
        return 0;
    }
    const HMODULE handle = g_nextCodeHandle++;
    g_codeLibraries[handle] = LoadedCodeLibrary{identity, dl, 1};
    g_lastError.clear();
    return handle;
}

bool FreeCodeLibrary(HMODULE library) {
    const auto it = g_codeLibraries.find(library);
    if (it == g_codeLibraries.end()) return false;
    if (--it->second.uses <= 0) {
        ::dlclose(it->second.dl);
        g_codeLibraries.erase(it);
    }
    return true;
}

CodeLibraryProc GetProcAddress(HMODULE library, const std::string& exportName) {
    const auto it = g_codeLibraries.find(library);
    if (it == g_codeLibraries.end() || exportName.empty()) return nullptr;
    void* symbol = ::dlsym(it->second.dl, exportName.c_str());
    if (!symbol) return nullptr;
    // The host's lookup also finds the names of the libraries this one uses (the C library's,
    // ...); an export is only a name the library itself defines.
    link_map* self = nullptr;
    Dl_info where{};
    if (::dlinfo(it->second.dl, RTLD_DI_LINKMAP, &self) != 0 || !self || ::dladdr(symbol, &where) == 0 ||
        !where.dli_fname || std::strcmp(where.dli_fname, self->l_name) != 0)
        return nullptr;
    return reinterpret_cast<CodeLibraryProc>(symbol);
}

std::string CodeLibraryError() { return g_lastError; }

void ResetCodeLibState() {
    for (auto& [handle, lib] : g_codeLibraries) ::dlclose(lib.dl);
    g_codeLibraries.clear();
    g_nextCodeHandle = kFirstHandle;
    g_lastError.clear();
}

}  // namespace sys
