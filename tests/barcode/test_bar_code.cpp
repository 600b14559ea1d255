// TerInsertBarCode: the POSTNET picture pasted into an editor, read back from the kit's copy
// with a decoding table of the test's own.
#include <gtest/gtest.h>

#include "barcode/KtWiz32.h"
#include "barcode_test_support.h"
#include "platform/editor/ter.h"
#include "platform/gdi/metafile.h"

namespace {

using testsupport::BarCodeTest;

class BarCode : public BarCodeTest {
protected:
    // The picture at the caret's left after a paste, as the kit keeps it.
    const ter::Picture* Pasted(int id) { return Form().TER.Kit().doc.PictureOf(id); }
};

TEST_F(BarCode, DrawsTheDigitsOfTheTextAndTheirCheckDigit) {
    struct Case {
        const char* text;
        const char* digits;  // eleven data digits and the check digit
    } cases[] = {
        {nullptr, "123456789050"},    // the built-in sample, check digit 0
        {"", "123456789050"},         // likewise
        {"12345", "123450000005"},    // padded with zeros
        {"12-34a5", "123450000005"},  // hyphens and letters skipped without a bar
        {"1 2\xB2"
         "3",
         "123000000004"},                     // a blank and a non-ASCII digit sign are no digits
        {"ab-", "000000000000"},              // no digit at all: zeros, not the sample
        {"98765432109", "987654321096"},      // exactly eleven digits
        {"123456789012345", "123456789014"},  // digits after the eleventh ignored
        {"99999999999", "999999999991"},      // the largest sum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? std::string("\"") + c.text + "\"" : std::string("null"));
        Form().TER.SetData("");
        const int before = gdi::LiveObjectCount();
        const int id = kelto::TerInsertBarCode(W(), c.text);
        ASSERT_NE(id, 0);
        EXPECT_EQ(gdi::LiveObjectCount(), before);  // the library's own metafile is gone
        const ter::Picture* picture = Pasted(id);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->format, 14);
        EXPECT_EQ(picture->width, 250 * 15);  // twips: the drawing's size in screen pixels
        EXPECT_EQ(picture->height, 18 * 15);
        const testsupport::ReadBarCode read = testsupport::ReadBarCodePicture(picture->data);
        EXPECT_EQ(read.problem, "");
        EXPECT_EQ(read.digits, c.digits);
    }
}

TEST_F(BarCode, TheSampleHasTheFormOfAZipWithDeliveryPoint) {
    const std::string sample = kelto::kBarCodeSample;
    ASSERT_EQ(sample.size(), 12u);
    EXPECT_EQ(sample[5], '-');
    int sum = 0;
    for (std::size_t i = 0; i < sample.size(); ++i) {
        if (i == 5) continue;
        ASSERT_TRUE(sample[i] >= '0' && sample[i] <= '9') << sample;
        sum += sample[i] - '0';
    }
    EXPECT_EQ(sum % 10, 0);
}

TEST_F(BarCode, ARefusedPasteGivesZeroAndLeavesNothingBehind) {
    Form();
    const sys::HWND w = W();
    ter::InsertTerText(w, "bar", true);
    ter::SelectTerText(w, 0, 0, 0, 3, true);
    ter::TerCommand(w, ter::kCmdProtect);
    ter::TerCommand(w, ter::kCmdProtectionLock);
    ter::SetTerCursorPos(w, 0, 1, true);
    const std::string before = Form().TER.Data();
    const int objects = gdi::LiveObjectCount();
    EXPECT_EQ(kelto::TerInsertBarCode(w, "12345"), 0);
    EXPECT_EQ(Form().TER.Data(), before);
    EXPECT_EQ(gdi::LiveObjectCount(), objects);
    // No editor window at all.
    EXPECT_EQ(kelto::TerInsertBarCode(0, "12345"), 0);
    EXPECT_EQ(gdi::LiveObjectCount(), objects);
}

}  // namespace
