#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "platform/system/app.h"
#include "platform/system/langlib.h"
#include "platform/system/resource.h"
#include "tests/support/test_machine.h"

namespace {

// A small BMP file: 2 x 1 pixels, 8 bits, two palette entries.
std::string TinyBmp() {
    std::string bmp = "BM";
    bmp += std::string(52, '\0');
    bmp += std::string(8 + 4, '\x01');
    return bmp;
}

sys::ResourceSet SampleSet() {
    sys::ResourceSet set;
    set.texts[1600] = "Kelto Wizard";
    set.texts[1611] = "The file \"";
    set.texts[1625] = " Please try again.";
    set.texts[42] = std::string(255, 'x');
    set.texts[43] = "Caf\xE9 \x80";  // Windows-1252 bytes stay as they are
    set.bitmaps[1701] = TinyBmp();
    set.accelerators["TerAccTable"] = {{sys::FVIRTKEY | sys::FCONTROL, 0x2D, 629},
                                       {sys::FVIRTKEY | sys::FSHIFT, 0x2E, 628}};
    return set;
}

std::string SampleBytes() {
    const auto bytes = sys::EncodeResourceLibrary(SampleSet());
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or("");
}

// Puts length and checksum right again after a test changed the bytes on purpose, so that
// the reader's other checks are reached.
std::string Reseal(std::string bytes) {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 24; i < bytes.size(); ++i)
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
    crc ^= 0xFFFFFFFFu;
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(16, static_cast<std::uint32_t>(bytes.size()));
    put(20, crc);
    return bytes;
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

class LangLibTest : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        sys::ResetLangLibState();
    }
    void TearDown() override {
        sys::ResetLangLibState();
        MachineTest::TearDown();
    }
};

TEST_F(LangLibTest, TextsBitmapsAndAcceleratorsByNumberAndName) {
    testsupport::WriteMachineFile("C:\\Program Files\\Kelto\\KtW32ENG.DLL", SampleBytes());
    const sys::HMODULE lib = sys::LoadLibrary("KtW32ENG.DLL");
    ASSERT_NE(lib, 0);

    std::string text = "stale";
    EXPECT_EQ(sys::LoadString(lib, 1600, text), 12);
    EXPECT_EQ(text, "Kelto Wizard");
    EXPECT_EQ(sys::LoadString(lib, 1625, text), 18);
    EXPECT_EQ(text, " Please try again.");  // a leading blank is kept
    EXPECT_EQ(sys::LoadString(lib, 42, text), 255);
    EXPECT_EQ(sys::LoadString(lib, 43, text), 6);
    EXPECT_EQ(text, "Caf\xE9 \x80");
    EXPECT_EQ(sys::LoadString(lib, 42, text, 11), 10);  // a smaller buffer cuts the text
    EXPECT_EQ(text, std::string(10, 'x'));

    // A number the library lacks, and nonsense numbers, give 0 and an empty text.
    for (int id : {1601, 0, -1, 70000}) {
        text = "stale";
        EXPECT_EQ(sys::LoadString(lib, id, text), 0) << id;
        EXPECT_EQ(text, "") << id;
    }

    const std::string bmp = sys::LoadBitmapBytes(lib, 1701);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(bmp, TinyBmp());
    EXPECT_EQ(sys::LoadBitmapBytes(lib, 1702), "");

    const auto accel = sys::LoadAccelerators(lib, "teraccTABLE");  // names ignore case
    ASSERT_EQ(accel.size(), 2u);
    EXPECT_EQ(accel[0], (sys::Accel{sys::FVIRTKEY | sys::FCONTROL, 0x2D, 629}));
    EXPECT_TRUE(sys::LoadAccelerators(lib, "Other").empty());

    // Unknown handles find nothing.
    EXPECT_EQ(sys::LoadString(lib + 1, 1600, text), 0);
    EXPECT_EQ(sys::LoadBitmapBytes(0, 1701), "");
    EXPECT_TRUE(sys::LoadAccelerators(0, "TerAccTable").empty());
}

TEST_F(LangLibTest, BitmapResourcesFoundLoadedLockedAndReleased) {
    testsupport::WriteMachineFile("C:\\Program Files\\Kelto\\KtW32ENG.DLL", SampleBytes());
    const sys::HMODULE lib = sys::LoadLibrary("KtW32ENG.DLL");
    ASSERT_NE(lib, 0);
    EXPECT_EQ(sys::FindResourceA(lib, 1702, sys::RT_BITMAP), 0);
    EXPECT_EQ(sys::FindResourceA(lib, 1701, 6), 0);  // only bitmaps
    const sys::HRSRC found = sys::FindResourceA(lib, 1701, sys::RT_BITMAP);
    ASSERT_NE(found, 0);
    EXPECT_EQ(sys::SizeofResource(lib, found), TinyBmp().size() - 14);
    EXPECT_EQ(sys::LoadResource(lib + 1, found), 0);
    const sys::HGLOBAL loaded = sys::LoadResource(lib, found);
    ASSERT_NE(loaded, 0);
    // The bitmap without its file header, where the library keeps it.
    const char* bytes = static_cast<const char*>(sys::LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, TinyBmp().size() - 14), TinyBmp().substr(14));
    EXPECT_EQ(sys::FreeResource(loaded), 1);
    EXPECT_EQ(sys::FreeResource(loaded), 0);
    EXPECT_EQ(sys::LockResource(loaded), nullptr);
    // A resource whose library is gone locks to nothing.
    const sys::HGLOBAL again = sys::LoadResource(lib, found);
    ASSERT_TRUE(sys::FreeLibrary(lib));
    EXPECT_EQ(sys::LockResource(again), nullptr);
}

TEST_F(LangLibTest, SearchOrderAndUseCounts) {
    sys::ResourceSet program, system;
    program.texts[1] = "from the program folder";
    system.texts[1] = "from the system folder";
    system.texts[2] = "only in the system folder";
    testsupport::WriteMachineFile("C:\\Program Files\\Kelto\\Lib.DLL", *sys::EncodeResourceLibrary(program));
    testsupport::WriteMachineFile("C:\\Windows\\System\\Lib.DLL", *sys::EncodeResourceLibrary(system));
    testsupport::WriteMachineFile("C:\\Windows\\System\\Other.DLL", *sys::EncodeResourceLibrary(system));

    std::string text;
    const sys::HMODULE lib = sys::LoadLibrary("lib");  // any case; ".DLL" is added
    ASSERT_NE(lib, 0);
    sys::LoadString(lib, 1, text);
    EXPECT_EQ(text, "from the program folder");

    const sys::HMODULE other = sys::LoadLibrary("OTHER.dll");
    ASSERT_NE(other, 0);
    EXPECT_NE(other, lib);
    EXPECT_EQ(sys::LoadString(other, 2, text), 25);

    // A path loads that file; the program folder follows the running program's folder.
    const sys::HMODULE direct = sys::LoadLibrary("C:\\Windows\\System\\Lib.DLL");
    ASSERT_NE(direct, 0);
    sys::LoadString(direct, 1, text);
    EXPECT_EQ(text, "from the system folder");
    sys::SetAppPath("C:\\Nowhere");
    EXPECT_EQ(sys::LoadLibrary("Lib.DLL"), direct);  // the same file: the same handle
    EXPECT_EQ(sys::LoadLibrary("Missing.DLL"), 0);
    EXPECT_EQ(sys::LoadLibrary("C:\\Program Files\\Kelto\\Missing.DLL"), 0);
    EXPECT_EQ(sys::LoadLibrary(""), 0);

    // Two loads of one file need two frees.
    EXPECT_TRUE(sys::FreeLibrary(direct));
    EXPECT_EQ(sys::LoadString(direct, 1, text), 22);
    EXPECT_TRUE(sys::FreeLibrary(direct));
    EXPECT_EQ(sys::LoadString(direct, 1, text), 0);
    EXPECT_FALSE(sys::FreeLibrary(direct));
}

TEST_F(LangLibTest, DamagedFilesDoNotLoad) {
    const std::string good = SampleBytes();
    // Offsets: directory at 24, 20 bytes an entry: +12 data offset, +16 data length.
    const std::vector<std::pair<const char*, std::function<std::string()>>> cases = {
        {"empty file", [] { return std::string(); }},
        {"not a library", [] { return std::string("MZ\x90\x00 this is some other file", 26); }},
        {"cut short", [&] { return good.substr(0, good.size() - 3); }},
        {"cut to the header", [&] { return good.substr(0, 24); }},
        {"one byte changed",
         [&] {
             std::string b = good;
             b[b.size() - 5] ^= 0x20;
             return b;
         }},
        {"other version",
         [&] {
             std::string b = good;
             b[8] = 2;
             return Reseal(b);
         }},
        {"more entries than fit",
         [&] {
             std::string b = good;
             PutU32(b, 12, 0x10000000);
             return Reseal(b);
         }},
        {"data past the end",
         [&] {
             std::string b = good;
             PutU32(b, 24 + 12, static_cast<std::uint32_t>(b.size() - 2));
             return Reseal(b);
         }},
        {"empty text",
         [&] {
             std::string b = good;
             PutU32(b, 24 + 16, 0);
             return Reseal(b);
         }},
        {"text over 255 bytes",
         [&] {
             std::string b = good;
             PutU32(b, 24 + 16, 256);
             return Reseal(b);
         }},
        {"the same number twice",
         [&] {
             std::string b = good;
             PutU32(b, 24 + 20 + 4, 42);  // the second entry takes the first one's number
             return Reseal(b);
         }},
    };
    for (const auto& [what, make] : cases) {
        const std::string bytes = make();
        EXPECT_FALSE(sys::DecodeResourceLibrary(bytes).has_value()) << what;
        testsupport::WriteMachineFile("C:\\Program Files\\Kelto\\Bad.DLL", bytes);
        EXPECT_EQ(sys::LoadLibrary("Bad.DLL"), 0) << what;
    }
    EXPECT_TRUE(sys::DecodeResourceLibrary(good).has_value());
}

TEST_F(LangLibTest, TheWriterRefusesWhatTheReaderWouldRefuse) {
    const std::vector<std::pair<const char*, std::function<void(sys::ResourceSet&)>>> cases = {
        {"text over 255 bytes", [](sys::ResourceSet& s) { s.texts[1] = std::string(256, 'a'); }},
        {"empty text", [](sys::ResourceSet& s) { s.texts[1] = ""; }},
        {"NUL in a text", [](sys::ResourceSet& s) { s.texts[1] = std::string("a\0b", 3); }},
        {"number 0", [](sys::ResourceSet& s) { s.texts[0] = "a"; }},
        {"number above 65535", [](sys::ResourceSet& s) { s.texts[65536] = "a"; }},
        {"bitmap that is no BMP", [](sys::ResourceSet& s) { s.bitmaps[1] = "not a bitmap"; }},
        {"empty accelerator table", [](sys::ResourceSet& s) { s.accelerators["T"] = {}; }},
        {"tables named alike",
         [](sys::ResourceSet& s) {
             s.accelerators["Keys"] = {{1, 65, 1}};
             s.accelerators["KEYS"] = {{1, 66, 2}};
         }},
    };
    for (const auto& [what, spoil] : cases) {
        sys::ResourceSet set = SampleSet();
        spoil(set);
        EXPECT_FALSE(sys::EncodeResourceLibrary(set).has_value()) << what;
    }
}

}  // namespace
