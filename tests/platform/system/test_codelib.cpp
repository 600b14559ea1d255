#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/runtime/error.h"
#include "platform/system/codelib.h"
#include "platform/system/langlib.h"
#include "platform/system/regstore.h"
#include "tests/support/run_error.h"
#include "tests/support/test_machine.h"

namespace {

using Export = std::int32_t(std::int32_t, std::int32_t, std::int32_t);

class CodeLibTest : public testsupport::MachineTest {
protected:
    // Puts a built library on the machine under a program path, as an installer would.
    static void Place(const std::string& builtFile, const std::string& programPath) {
        testsupport::WriteMachineFile(programPath, testsupport::ReadHostFile(builtFile));
    }
};

TEST_F(CodeLibTest, LoadedLibraryWorksOnTheProgramsMachine) {
    Place(CODELIB_PROBE_PATH, "C:\\Program Files\\Kelto\\CodeLibProbe.DLL");
    const sys::HMODULE lib = sys::LoadCodeLibrary("codelibprobe");  // any case, ".DLL" added
    ASSERT_NE(lib, 0) << sys::CodeLibraryError();

    // The library reads what the program wrote and writes what the program then reads.
    ASSERT_TRUE(sys::RegSetDword(sys::HKEY_CURRENT_USER, "Software\\Probe", "In", 41));
    sys::CodeLibraryExport<Export> readPlusOne(lib, "ProbeReadPlusOne");
    EXPECT_EQ(readPlusOne(0, 0, 0), 42);  // bound at the first call
    sys::CodeLibraryExport<Export> write(lib, "ProbeWrite");
    ASSERT_TRUE(write.Bind());
    EXPECT_EQ(write(-5, 0, 0), 0);
    const auto out = sys::RegQueryValue(sys::HKEY_CURRENT_USER, "Software\\Probe", "Out");
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->data, std::string("\xFB\xFF\xFF\xFF", 4));

    // Only the library's own exports are found: not a name it keeps to itself, not a name of
    // a library it uses, not a name it lacks.
    for (const char* name : {"ProbeHidden", "malloc", "RegQueryValue", "Missing", ""}) {
        EXPECT_EQ(sys::GetProcAddress(lib, name), nullptr) << name;
    }
    sys::CodeLibraryExport<Export> missing(lib, "Missing");
    EXPECT_FALSE(missing.Bind());
    EXPECT_EQ(testsupport::ErrorOf([&] { missing(0, 0, 0); }), 453);

    // The same file by another spelling is the same library; each load needs its free.
    EXPECT_EQ(sys::LoadCodeLibrary("C:\\PROGRAM FILES\\Kelto\\CodeLibProbe.dll"), lib);
    EXPECT_TRUE(sys::FreeCodeLibrary(lib));
    EXPECT_NE(sys::GetProcAddress(lib, "ProbeWrite"), nullptr);
    EXPECT_TRUE(sys::FreeCodeLibrary(lib));
    EXPECT_EQ(sys::GetProcAddress(lib, "ProbeWrite"), nullptr);
    EXPECT_FALSE(sys::FreeCodeLibrary(lib));
}

TEST_F(CodeLibTest, WhatCannotBeLoadedGivesZeroAndSaysWhy) {
    Place(CODELIB_UNSERVED_PATH, "C:\\Program Files\\Kelto\\Unserved.DLL");
    testsupport::WriteMachineFile("C:\\Program Files\\Kelto\\Text.DLL", "not a library");
    sys::ResourceSet texts;
    texts.texts[1] = "a resource library";
    testsupport::WriteMachineFile("C:\\Windows\\System\\Res.DLL", *sys::EncodeResourceLibrary(texts));

    const struct {
        const char* name;
        const char* why;  // a part of CodeLibraryError
    } cases[] = {
        {"Unserved.DLL", "KeltoNoProgramDefinesThis"},  // calls what the program does not carry
        {"Text.DLL", ""},                               // not a shared library
        {"Res.DLL", ""},                                // a resource library is no code library
        {"Missing.DLL", "not found"},
        {"C:\\Program Files\\Kelto\\", "not found"},
        {"", "not found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::LoadCodeLibrary(c.name), 0) << c.name;
        EXPECT_NE(sys::CodeLibraryError(), "") << c.name;
        EXPECT_NE(sys::CodeLibraryError().find(c.why), std::string::npos)
            << c.name << ": " << sys::CodeLibraryError();
    }
    // Freeing what was never loaded, and a resource library's handle, is refused.
    const sys::HMODULE res = sys::LoadLibrary("Res.DLL");
    ASSERT_NE(res, 0);
    EXPECT_FALSE(sys::FreeCodeLibrary(res));
    EXPECT_EQ(sys::GetProcAddress(res, "ProbeWrite"), nullptr);
    EXPECT_FALSE(sys::FreeCodeLibrary(0));
}

}  // namespace
