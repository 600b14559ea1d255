#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "install/reslib_compile.h"

namespace {

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

TEST(CompileTexts, EscapesBlanksAndWindows1252) {
    sys::ResourceSet set;
    std::vector<std::string> errors;
    const std::string source =
        "# a comment\n"
        "\n"
        "1611\tThe file \"\r\n"
        "1625    \\sPlease try again.\n"
        "1630\tat most\\s\n"
        "1616\tMissing:\\r\\nfolder\\tC:\\\\Data\n"
        "7\tCaf\xC3\xA9 costs \xE2\x82\xAC"
        "5\n";  // é and the euro sign
    ASSERT_TRUE(inst::CompileTexts(source, "texts.txt", set, errors)) << errors[0];
    EXPECT_EQ(set.texts.at(1611), "The file \"");
    EXPECT_EQ(set.texts.at(1625), " Please try again.");
    EXPECT_EQ(set.texts.at(1630), "at most ");
    EXPECT_EQ(set.texts.at(1616), "Missing:\r\nfolder\tC:\\Data");
    EXPECT_EQ(set.texts.at(7),
              "Caf\xE9 costs \x80"
              "5");
    EXPECT_EQ(set.texts.size(), 5u);
}

TEST(CompileTexts, RefusesWhatTheLibraryCannotHold) {
    const std::string e255(255, 'e');
    std::string e255Accented;
    for (int i = 0; i < 255; ++i) e255Accented += "\xC3\xA9";  // 255 bytes once converted
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1\t" + e255 + "e", "256 bytes long"},
        {"1\t\\s" + e255, "256 bytes long"},
        {"1\tA\xC4\x80", "U+0100 has no Windows-1252 form"},
        {"1\tsmile \xF0\x9F\x98\x80", "has no Windows-1252 form"},
        {"1\t\xE4\xB8\xAD", "has no Windows-1252 form"},
        {"1\tbroken \xC3", "not valid UTF-8"},
        {"1\ttrailing blank ", "must be written"},
        {"1\tunknown \\q escape", "unknown escape"},
        {"1\tends in \\", "backslash ends"},
        {"1\t", "is empty"},
        {"0\tzero", "from 1 to 65535"},
        {"65536\ttoo big", "from 1 to 65535"},
        {"12text", "from 1 to 65535"},
        {"1\tfirst\n1\tsecond", "given twice"},
    };
    for (const auto& [source, fault] : cases) {
        sys::ResourceSet set;
        std::vector<std::string> errors;
        EXPECT_FALSE(inst::CompileTexts(source, "texts.txt", set, errors)) << source;
        ASSERT_FALSE(errors.empty()) << source;
        EXPECT_NE(errors[0].find(fault), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].rfind("texts.txt:", 0), 0u) << errors[0];
    }
    // 255 accented letters are 510 bytes of UTF-8 but 255 bytes in the library.
    sys::ResourceSet set;
    std::vector<std::string> errors;
    EXPECT_TRUE(inst::CompileTexts("1\t" + e255Accented, "texts.txt", set, errors));
    EXPECT_EQ(set.texts.at(1).size(), 255u);
}

TEST(CompileTexts, EveryFaultIsReportedWithItsLine) {
    sys::ResourceSet set;
    std::vector<std::string> errors;
    EXPECT_FALSE(inst::CompileTexts("1\tgood\n2\tbad \n3\tgood\n4\t\\x\n", "t.txt", set, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("t.txt:2:", 0), 0u);
    EXPECT_EQ(errors[1].rfind("t.txt:4:", 0), 0u);
}

TEST(CompileBitmap, CellsBecomeAnEightBitStrip) {
    const std::string source =
        "# two cells of 3 x 2\n"
        "bitmap 1702\n"
        "cells 2 3 2\n"
        "colour . FF00FF\n"
        "colour k 102030\n"
        "cell 1 drawn\n"
        "k..\n"
        "..k\n";
    sys::ResourceSet set;
    std::vector<std::string> errors;
    ASSERT_TRUE(inst::CompileBitmap(source, "b.txt", set, errors)) << errors[0];
    const std::string& bmp = set.bitmaps.at(1702);
    ASSERT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(Le(bmp, 2, 4), bmp.size());
    EXPECT_EQ(Le(bmp, 14, 4), 40u);          // information header
    EXPECT_EQ(Le(bmp, 18, 4), 6u);           // width: two cells
    EXPECT_EQ(Le(bmp, 22, 4), 2u);           // height
    EXPECT_EQ(Le(bmp, 28, 2), 8u);           // bits per pixel
    EXPECT_EQ(Le(bmp, 46, 4), 2u);           // colours used
    EXPECT_EQ(Le(bmp, 54, 4), 0x00FF00FFu);  // key colour, blue in the low byte
    EXPECT_EQ(Le(bmp, 58, 4), 0x00102030u);
    const std::size_t pixels = Le(bmp, 10, 4);
    // Rows are stored from the bottom and padded to 8 bytes: bottom row "... ..k".
    EXPECT_EQ(bmp.substr(pixels, 8), std::string("\0\0\0\0\0\1\0\0", 8));
    EXPECT_EQ(bmp.substr(pixels + 8, 8), std::string("\0\0\0\1\0\0\0\0", 8));
}

TEST(CompileBitmap, RefusesBrokenDrawings) {
    const std::string head = "bitmap 1\ncells 2 2 1\ncolour . FF00FF\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {head + "cell 0\n.\n", "rows of 2"},
        {head + "cell 0\n.x\n", "no colour is given for 'x'"},
        {head + "cell 2\n..\n", "within the cell count"},
        {head + "cell 0\n..\ncell 0\n..\n", "drawn once"},
        {"bitmap 1\ncell 0\n..\n", "come before"},
        {head + "colour . 000000\n", "given twice"},
        {head + "colour # 000000\n", "may not be #"},
        {"cells 1 1 1\ncolour . 000000\n", "needs \"bitmap\""},
    };
    for (const auto& [source, fault] : cases) {
        sys::ResourceSet set;
        std::vector<std::string> errors;
        EXPECT_FALSE(inst::CompileBitmap(source, "b.txt", set, errors)) << source;
        ASSERT_FALSE(errors.empty()) << source;
        EXPECT_NE(errors[0].find(fault), std::string::npos) << errors[0];
        EXPECT_TRUE(set.bitmaps.empty());
    }
}

TEST(CompileAccelerators, KeysAndCommands) {
    const std::string source =
        "table TerAccTable\n"
        "Ctrl+Insert   629   # copy\n"
        "shift+delete  628\n"
        "Ctrl+Alt+F5   700\n"
        "Alt+Backspace 638\n";
    sys::ResourceSet set;
    std::vector<std::string> errors;
    ASSERT_TRUE(inst::CompileAccelerators(source, "a.txt", set, errors)) << errors[0];
    const auto& table = set.accelerators.at("TerAccTable");
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0], (sys::Accel{sys::FVIRTKEY | sys::FCONTROL, 0x2D, 629}));
    EXPECT_EQ(table[1], (sys::Accel{sys::FVIRTKEY | sys::FSHIFT, 0x2E, 628}));
    EXPECT_EQ(table[2], (sys::Accel{sys::FVIRTKEY | sys::FCONTROL | sys::FALT, 0x74, 700}));
    EXPECT_EQ(table[3], (sys::Accel{sys::FVIRTKEY | sys::FALT, 0x08, 638}));

    const std::vector<std::pair<std::string, std::string>> bad = {
        {"table T\nCtrl+Nothing 1\n", "unknown keys"},
        {"table T\nCtrl+ 1\n", "unknown keys"},
        {"table T\nHyper+A 1\n", "unknown keys"},
        {"table T\nCtrl+A 0\n", "from 1 to 65535"},
        {"table T\nCtrl+A 1\nctrl+a 2\n", "given twice"},
        {"Ctrl+A 1\n", "follow \"table"},
        {"table T\n", "at least one entry"},
    };
    for (const auto& [text, fault] : bad) {
        sys::ResourceSet s;
        std::vector<std::string> e;
        EXPECT_FALSE(inst::CompileAccelerators(text, "a.txt", s, e)) << text;
        ASSERT_FALSE(e.empty()) << text;
        EXPECT_NE(e[0].find(fault), std::string::npos) << e[0];
    }
}

using Compiler =
    std::function<bool(const std::string&, const std::string&, sys::ResourceSet&, std::vector<std::string>&)>;

const std::vector<std::pair<const char*, Compiler>>& Compilers() {
    static const std::vector<std::pair<const char*, Compiler>> compilers = {
        {"texts", inst::CompileTexts},
        {"bitmap", inst::CompileBitmap},
        {"accelerators", inst::CompileAccelerators}};
    return compilers;
}

TEST(ReslibCompile, LinesOfOtherControlCharactersAreFaultsWithTheirLine) {
    for (const char* line : {"\v", "\f", "\r\r", " \v\t", "\f # not a comment"}) {
        for (const auto& [kind, compile] : Compilers()) {
            sys::ResourceSet set;
            std::vector<std::string> errors;
            EXPECT_FALSE(compile(std::string(line) + "\n", "s.txt", set, errors)) << kind;
            ASSERT_FALSE(errors.empty()) << kind;
            EXPECT_EQ(errors[0].substr(0, 8), "s.txt:1:") << kind << ": " << errors[0];
        }
    }
}

// Random sources built from the words and characters the formats use: each compiler either
// takes the source or reports a fault, and never reads past what it was given.
TEST(ReslibCompile, RandomSourcesAreTakenOrReported) {
    const std::vector<std::string> pieces = {
        "bitmap", "cells", "colour", "cell", "table",  "Ctrl+", "Shift+A", "F24",      "1",    "2",
        "65535",  "65536", "0",      "#",    " ",      "\t",    "\v",      "\f",       "\r",   "\n",
        "\n",     "\n",    ".",      "x",    "FF00FF", "\\",    "\\s",     "\xC3\xA9", "\xFF", "\0"};
    std::mt19937 random(42);
    for (int i = 0; i < 3000; ++i) {
        std::string source;
        for (int n = static_cast<int>(random() % 40); n > 0; --n) source += pieces[random() % pieces.size()];
        for (const auto& [kind, compile] : Compilers()) {
            sys::ResourceSet set;
            std::vector<std::string> errors;
            bool ok = compile(source, "s.txt", set, errors);
            ASSERT_EQ(ok, errors.empty()) << kind << ": " << source;
        }
    }
}

}  // namespace
