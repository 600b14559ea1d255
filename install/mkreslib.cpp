// mkreslib: turns the readable sources of a language library into the library file.
//
//   mkreslib -o KtW32ENG.DLL --texts texts.txt --bitmap a.txt [--bitmap b.txt ...] [--accel keys.txt ...]
//
// Every fault of the sources is reported; the output file is written only when there is none,
// and then whole (a new file renamed over the old one).
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "install/reslib_compile.h"
#include "platform/system/machine.h"

namespace {

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Usage() {
    std::cerr << "usage: mkreslib -o <library> --texts <file> [--bitmap <file>]... [--accel <file>]...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    std::vector<std::pair<std::string, std::string>> sources;  // kind, path
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "-o") {
            output = argv[++i];
        } else if (arg == "--texts" || arg == "--bitmap" || arg == "--accel") {
            sources.emplace_back(arg, argv[++i]);
        } else {
            return Usage();
        }
    }
    if (output.empty() || sources.empty()) return Usage();

    sys::ResourceSet set;
    std::vector<std::string> errors;
    for (const auto& [kind, path] : sources) {
        std::string text;
        if (!ReadFile(path, text)) {
            errors.push_back(path + ": cannot be read");
            continue;
        }
        if (kind == "--texts") {
            inst::CompileTexts(text, path, set, errors);
        } else if (kind == "--bitmap") {
            inst::CompileBitmap(text, path, set, errors);
        } else {
            inst::CompileAccelerators(text, path, set, errors);
        }
    }
    if (errors.empty()) {
        const auto bytes = sys::EncodeResourceLibrary(set);
        if (!bytes) {
            errors.push_back(output + ": the resources do not form a library");
        } else if (!sys::ReplaceHostFile(output, *bytes)) {
            errors.push_back(output + ": cannot be written");
        }
    }
    for (const std::string& e : errors) std::cerr << "mkreslib: " << e << "\n";
    return errors.empty() ? 0 : 1;
}
