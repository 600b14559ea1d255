#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/system/fonts.h"
#include "platform/system/printers.h"
#include "platform/system/regstore.h"
#include "tests/support/test_machine.h"

namespace {

using PrintersTest = testsupport::MachineTest;

TEST_F(PrintersTest, PrintersAndTheDefaultFromTheRegistry) {
    EXPECT_TRUE(sys::Printers().empty());
    EXPECT_EQ(sys::DefaultPrinter(), "");

    ASSERT_TRUE(sys::AddPrinter("Office Laser", "Laser Driver", "LPT1:"));
    ASSERT_TRUE(sys::AddPrinter("Label Printer", "Label Driver", "USB001"));
    const auto list = sys::Printers();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name, "Label Printer");
    EXPECT_EQ(list[1].driver, "Label Driver");
    EXPECT_EQ(list[1].port, "USB001");
    EXPECT_EQ(sys::DefaultPrinter(), "Office Laser");  // the first one became the default

    EXPECT_TRUE(sys::SetDefaultPrinter("label printer"));
    EXPECT_EQ(sys::DefaultPrinter(), "Label Printer");
    EXPECT_FALSE(sys::SetDefaultPrinter("Nowhere"));
    EXPECT_FALSE(sys::AddPrinter("", "d", "p"));
    EXPECT_FALSE(sys::AddPrinter("a\\b", "d", "p"));

    // A default naming a printer that went away falls back to the first printer.
    EXPECT_TRUE(sys::RemovePrinter("Label Printer"));
    EXPECT_EQ(sys::DefaultPrinter(), "Office Laser");
}

TEST_F(PrintersTest, PrintersWrittenByAnImportedScript) {
    ASSERT_TRUE(sys::RegImportText(
        "REGEDIT4\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers\\Generic]\r\n"
        "\"Printer Driver\"=\"Generic / Text Only\"\r\n\"Port\"=\"FILE:\"\r\n"));
    ASSERT_EQ(sys::Printers().size(), 1u);
    EXPECT_EQ(sys::DefaultPrinter(), "Generic");
}

TEST_F(PrintersTest, FontEnumerationGivesFacesPerCharacterSet) {
    const auto all = sys::EnumFontFamilies();
    std::set<std::string> faces;
    bool raster = false, symbol = false, arialCyrillic = false;
    for (const auto& f : all) {
        faces.insert(f.face);
        raster |= f.fontType == sys::RASTER_FONTTYPE;
        symbol |= f.charset == sys::SYMBOL_CHARSET;
        arialCyrillic |= f.face == "Arial" && f.charset == sys::RUSSIAN_CHARSET;
    }
    for (const char* face : {"Arial", "Times New Roman", "Courier New"})
        EXPECT_TRUE(faces.count(face)) << face;
    EXPECT_TRUE(raster);
    EXPECT_TRUE(symbol);
    EXPECT_TRUE(arialCyrillic);
    EXPECT_EQ(sys::FontFaceNames().size(), faces.size());

    const auto greek = sys::EnumFontFamilies(sys::GREEK_CHARSET);
    ASSERT_FALSE(greek.empty());
    for (const auto& f : greek) EXPECT_EQ(f.charset, sys::GREEK_CHARSET);
    const auto times = sys::EnumFontFamilies(sys::DEFAULT_CHARSET, "times new roman");
    ASSERT_FALSE(times.empty());
    for (const auto& f : times) EXPECT_EQ(f.face, "Times New Roman");
}

}  // namespace
