// The built English language library: what the pages and messages look up must be there, in
// the shape the code that glues and parses the texts expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "platform/system/langlib.h"
#include "tests/support/temp_dir.h"

namespace {

class EnglishLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string bytes = testsupport::ReadHostFile(KELTO_INSTALL_DATA_DIR "/KtW32ENG.DLL");
        auto decoded = sys::DecodeResourceLibrary(bytes);
        ASSERT_TRUE(decoded.has_value()) << "KtW32ENG.DLL is not a sound library";
        set_ = new sys::ResourceSet(std::move(*decoded));
    }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(set_, nullptr); }

    static const std::string& Text(std::uint32_t id) {
        static const std::string none;
        const auto it = set_->texts.find(id);
        return it == set_->texts.end() ? none : it->second;
    }

    static sys::ResourceSet* set_;
};

sys::ResourceSet* EnglishLibrary::set_ = nullptr;

TEST_F(EnglishLibrary, HoldsEveryTextThePagesAndMessagesUse) {
    std::set<std::uint32_t> wanted;
    auto range = [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t id = from; id <= to; ++id) wanted.insert(id);
    };
    range(1001, 1004);
    range(1010, 1015);
    range(1031, 1035);
    range(1050, 1060);
    range(1100, 1119);
    range(1121, 1127);
    range(1150, 1155);
    range(1160, 1163);
    range(1170, 1172);
    range(1180, 1182);
    range(1200, 1221);
    wanted.insert(1230);
    range(1250, 1261);
    range(1300, 1317);
    range(1320, 1322);
    range(1330, 1333);
    range(1340, 1342);
    range(1350, 1355);
    wanted.insert({1400, 1401, 1403, 1404, 1405, 1406});
    range(1450, 1457);
    range(1459, 1465);
    range(1471, 1477);
    range(1550, 1571);
    range(1600, 1602);
    range(1607, 1609);
    range(1611, 1618);
    range(1621, 1626);
    range(1628, 1654);
    range(1671, 1689);
    range(1691, 1697);
    wanted.insert(1699);
    range(1700, 1711);
    range(1721, 1727);
    range(1731, 1737);
    range(1750, 1753);
    range(1775, 1779);
    range(1800, 1808);
    range(1820, 1826);
    wanted.insert(1830);
    range(1900, 1907);
    range(1911, 1917);
    range(1921, 1928);
    wanted.insert(1940);
    for (std::uint32_t id : wanted) EXPECT_FALSE(Text(id).empty()) << "text " << id << " is missing";
    EXPECT_EQ(Text(1600), "Kelto Wizard");
}

TEST_F(EnglishLibrary, TextsFitTheLoaderAndTheCodeThatJoinsThem) {
    for (const auto& [id, text] : set_->texts) {
        EXPECT_LE(text.size(), sys::kMaxResourceText) << id;
        EXPECT_FALSE(text.empty()) << id;
    }
    // Parts of messages around a path or a number keep their blanks.
    EXPECT_EQ(Text(1031).back(), ' ');
    EXPECT_EQ(Text(1625).front(), ' ');
    EXPECT_EQ(Text(1630).back(), ' ');
    EXPECT_EQ(Text(1631).front(), ' ');
    EXPECT_EQ(Text(1644).back(), ' ');
    // Texts written into the label document's RTF as they stand.
    for (std::uint32_t id : {1010, 1340, 1341, 1342})
        EXPECT_EQ(Text(id).find_first_of("\\{}"), std::string::npos) << id;
    EXPECT_EQ(Text(1010).find(';'), std::string::npos);
    // File dialog filters: one description and one pattern each.
    for (std::uint32_t id : {1180, 1181, 1182}) {
        const std::string& f = Text(id);
        ASSERT_EQ(std::count(f.begin(), f.end(), '|'), 1) << id;
        EXPECT_NE(f.find('*', f.find('|')), std::string::npos) << id;
    }
    // Address books: display name ";" kind code.
    const std::vector<std::pair<std::uint32_t, std::string>> books = {
        {1170, "scd"}, {1171, "pab"}, {1172, "olk"}};
    for (const auto& [id, code] : books) {
        const std::string& b = Text(id);
        ASSERT_NE(b.find(';'), std::string::npos) << id;
        EXPECT_EQ(b.substr(b.find(';') + 1), code);
    }
    // The zoom list's fit entry must read as no number.
    for (std::uint32_t id = 1671; id <= 1677; ++id)
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(Text(id)[0]))) << id;
}

TEST_F(EnglishLibrary, ShortcutLettersAndAcceleratorsDoNotOverlap) {
    const std::string& keys = Text(1699);
    ASSERT_GE(keys.size(), 13u);
    const std::string letters = keys.substr(0, 13);
    EXPECT_EQ(std::set<char>(letters.begin(), letters.end()).size(), 13u);
    for (char c : letters) EXPECT_TRUE(c >= 'A' && c <= 'Z') << c;  // key codes of letters

    const auto table = set_->accelerators.find("TerAccTable");
    ASSERT_NE(table, set_->accelerators.end());
    ASSERT_FALSE(table->second.empty());
    for (const sys::Accel& a : table->second) {
        EXPECT_TRUE(a.flags & sys::FVIRTKEY);
        // A Ctrl+letter of the shortcut letters would run its command twice.
        const bool ctrlOnly = (a.flags & (sys::FCONTROL | sys::FSHIFT | sys::FALT)) == sys::FCONTROL;
        EXPECT_FALSE(ctrlOnly && letters.find(static_cast<char>(a.key)) != std::string::npos) << a.key;
    }
}

TEST_F(EnglishLibrary, ToolbarBitmapsAreStripsOfSixteenPixelCellsWithTheKeyColour) {
    // 1701 reaches cell 16, 1702 cell 2.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> strips = {{1701, 17}, {1702, 3}};
    for (const auto& [id, cells] : strips) {
        const auto it = set_->bitmaps.find(id);
        ASSERT_NE(it, set_->bitmaps.end()) << id;
        const std::string& bmp = it->second;
        auto le = [&](std::size_t at, int n) {
            std::uint32_t v = 0;
            for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bmp[at + i]);
            return v;
        };
        ASSERT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(le(14, 4), 40u);
        EXPECT_GE(le(18, 4), 16 * cells) << id;
        EXPECT_EQ(le(22, 4), 16u) << id;
        const std::uint32_t bits = le(28, 2);
        EXPECT_TRUE(bits == 1 || bits == 4 || bits == 8) << id;
        bool hasKey = false;
        for (std::uint32_t i = 0; i < le(46, 4); ++i) hasKey = hasKey || le(54 + 4 * i, 4) == 0x00FF00FFu;
        EXPECT_TRUE(hasKey) << id;
    }
}

}  // namespace
