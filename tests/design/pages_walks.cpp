// Whole walks through the many-labels and many-entries pages to Finish, replayed from the
// session scripts in walks/ on the installed product data file, with the word processor
// stand-in building the document: every typed text reaches the document, in its label's place.
#include <gtest/gtest.h>

#include "design/DesignPages.h"
#include "design/frm12.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/UserProfile.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/design/many_pages_support.h"
#include "tests/support/temp_dir.h"

using namespace kelto;

namespace {

using Walks = manytest::WalkTest;

TEST_F(Walks, ManyDifferentLabelsOnFileFolderLabels) {
    const std::string doc = WalkFile("folder_labels.txt");
    for (const char* text : {"Alpha", "Bravo", "Charlie", "Delta"})
        EXPECT_NE(doc.find(text), std::string::npos) << text;
    // WalkFile replays the named script from walks/ and returns the finished document as a string.
    // A missing text makes find return npos, the largest value, so these order checks only mean
    // something once the checks above have passed.
    EXPECT_LT(doc.find("Alpha"), doc.find("Bravo"));
    EXPECT_LT(doc.find("Charlie"), doc.find("Delta"));
}

TEST_F(Walks, ManyDifferentLabelsWithReturnAddresses) {
    const std::string doc = WalkFile("return_address.txt", "Ann Smith");
    // find and rfind give the same position only when the name occurs at most once in
    // KeltoWz3.DAT, so the walk that types "Ann Smith" must not leave a second copy of it in the
    // data file.
    EXPECT_EQ(ReadDataFile("KeltoWz3.DAT").find("Ann Smith"),
              ReadDataFile("KeltoWz3.DAT").rfind("Ann Smith"));
    for (const char* text : {"Ann Smith", "Ann Jones", "Oscar", "Papa"})
        EXPECT_NE(doc.find(text), std::string::npos) << text;
}

TEST_F(Walks, ManyDifferentLabelsPrintedTwice) {
    const std::string doc = WalkFile("twice.txt");
    for (const char* text : {"Quebec", "Romeo", "Sierra"}) {
        const auto first = doc.find(text);
        ASSERT_NE(first, std::string::npos) << text;
        // The second search starts one character past the first hit, so a text that is printed
        // only once fails here.
        EXPECT_NE(doc.find(text, first + 1), std::string::npos) << text << " twice";
    }
}

TEST_F(Walks, ManyDifferentLabelsOnMiniSheets) {
    const std::string doc = WalkFile("mini_sheets.txt");
    // The walk itself must turn on gMiniSheets; the document alone does not show it.
    EXPECT_TRUE(gMiniSheets);
    for (const char* text : {"Tango", "Victor", "Uniform"})
        EXPECT_NE(doc.find(text), std::string::npos) << text;
    EXPECT_LT(doc.find("Victor"), doc.find("Uniform"));
}

TEST_F(Walks, TabTitlesInBothOrientationsMadeBoldTogether) {
    // Both orientations run in one test, one script each, and the globals are checked again after
    // each walk.
    for (bool landscape : {false, true}) {
        const std::string doc = WalkFile(landscape ? "tabs_landscape.txt" : "tabs_portrait.txt");
        EXPECT_EQ(gLandscape, landscape);
        // Each orientation must end with five editors, one for each of the five texts below.
        EXPECT_EQ(gEditorCount, 5);
        for (const char* text : {"Whiskey", "Xray", "Yankee", "Zulu", "Echo"}) {
            const auto at = doc.find(text);
            ASSERT_NE(at, std::string::npos) << text;
            EXPECT_NE(doc.find(text, at + 1), std::string::npos)
                << text << " in the text box and its fallback";
            // The searched span runs from the last "\plain" before the text up to the text itself.
            // For example, with "\plain" at 100 and the text at 120, those 20 characters must hold
            // "\b" for the text to count as bold.
            EXPECT_NE(doc.substr(doc.rfind("\\plain", at), at - doc.rfind("\\plain", at)).find("\\b"),
                      std::string::npos)
                << text << " bold";
        }
        // A failure in the portrait pass ends the test there, so NextRun and the landscape walk
        // never run on top of it.
        if (HasFailure()) return;
        NextRun();
    }
}

}  // namespace
