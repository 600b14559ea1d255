// The installed help file holds a topic for every help number the program uses: the numbers
// the pages pass to help (read from their source, so that a new number is checked too) and the
// products' printing tips (the HelpTopic column of the product tables).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "install/reslib_compile.h"
#include "platform/system/helpviewer.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The help numbers written in the pages' source: the topics they open, the help context ids
// they set, and the product questions' topics.
std::set<std::uint32_t> NumbersOfThePages() {
    const std::regex uses(
        R"((?:ShowHelpTopic|ShowHelpPopup|BeginLoad)\((\d+)|(?:HelpContextID|kHelpTopic|lTopic) = (\d+)|)"
        R"(\{kAsk\w+, "[^"]*", (\d+),)");
    std::set<std::uint32_t> numbers;
    for (const char* folder : {"pages", "data/pages", "design"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(KELTO_SOURCE_DIR) + "/" + folder)) {
            if (entry.path().extension() != ".cpp") continue;
            const std::string text = ReadFile(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), uses); it != std::sregex_iterator();
                 ++it) {
                for (int group = 1; group <= 3; ++group) {
                    if ((*it)[group].matched && (*it)[group].str() != "0")
                        numbers.insert(static_cast<std::uint32_t>(std::stoul((*it)[group].str())));
                }
            }
        }
    }
    return numbers;
}

// The non-zero HelpTopic values of a product table.
std::set<std::uint32_t> PrintingTips(const std::string& table) {
    std::set<std::uint32_t> numbers;
    std::istringstream in(ReadFile(std::string(KELTO_SOURCE_DIR) + "/install/products/" + table));
    int column = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line[0] == '@') continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        if (column < 0) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (fields[i] == "HelpTopic") column = static_cast<int>(i);
            }
            continue;
        }
        if (column < static_cast<int>(fields.size()) && fields[column] != "0")
            numbers.insert(static_cast<std::uint32_t>(std::stoul(fields[column])));
    }
    EXPECT_GE(column, 0) << table << " has no HelpTopic column";
    return numbers;
}

TEST(HelpFile, HoldsATopicForEveryHelpNumberOfThePagesAndProducts) {
    std::set<std::uint32_t> numbers = NumbersOfThePages();
    // The scan finds the welcome page's topic, the product questions' and the option pop-up.
    for (std::uint32_t known : {1010u, 1120u, 2028u, 2031u, 2033u, 2036u, 3501u}) {
        EXPECT_EQ(numbers.count(known), 1u) << known << " not found in the pages' source";
    }
    EXPECT_GE(numbers.size(), 24u);  // as the pages stand now
    for (const char* table : {"us.tsv", "a4.tsv"}) {
        const std::set<std::uint32_t> tips = PrintingTips(table);
        EXPECT_FALSE(tips.empty()) << table;
        numbers.insert(tips.begin(), tips.end());
    }

    const sys::HelpFile help =
        sys::ParseHelpFile(ReadFile(std::string(KELTO_INSTALL_DATA_DIR) + "/KeltoWiz.HLP"));
    EXPECT_EQ(help.title, "Kelto Wizard Help");
    for (std::uint32_t number : numbers) {
        SCOPED_TRACE(number);
        const sys::HelpTopic* topic = help.Find(number);
        ASSERT_NE(topic, nullptr) << "no topic";
        EXPECT_FALSE(topic->title.empty());
        EXPECT_FALSE(topic->paragraphs.empty());
    }
}

// The language texts by number, as the pages show them.
std::map<std::uint32_t, std::string> LanguageTexts() {
    const std::string source = std::string(KELTO_SOURCE_DIR) + "/install/lang/ENG/texts.txt";
    sys::ResourceSet set;
    std::vector<std::string> errors;
    EXPECT_TRUE(inst::CompileTexts(ReadFile(source), source, set, errors)) << testing::PrintToString(errors);
    return set.texts;
}

// A topic's title and paragraphs as one text.
std::string TopicText(const sys::HelpTopic& topic) {
    std::string text = topic.title;
    for (const std::string& paragraph : topic.paragraphs) text += "\n" + paragraph;
    return text;
}

// A caption as a topic names it: without a closing colon.
std::string Named(std::string caption) {
    if (!caption.empty() && caption.back() == ':') caption.pop_back();
    return caption;
}

// The captions a page builds from the product's label kind (a group of seven texts, one for
// each LabelKind from 0): a topic that names one of them would be wrong for the other kinds, so
// it names the common part only. Each topic with the kinds of the products that reach it.
struct KindCaptions {
    std::uint32_t topic;
    int first;               // the text of LabelKind 0
    std::vector<int> kinds;  // of the products that see the topic
};
const std::vector<int> kAllKinds = {0, 1, 2, 3, 4, 5, 6};
const KindCaptions kKindCaptions[] = {
    {1030, 1111, kAllKinds},
    {1030, 1121, kAllKinds},
    {1050, 1210, kAllKinds},
    {1060, 1671, kAllKinds},
    {1100, 1459, kAllKinds},
    {1100, 1471, kAllKinds},
    {1100, 1671, kAllKinds},
    {1120, 1721, kAllKinds},
    {1120, 1731, kAllKinds},
    {2035, 1901, {0, 1, 2, 3, 4, 5}},
    {2035, 1911, {0, 1, 2, 3, 4, 5}},
    {2033, 1901, {6}},
    {2033, 1911, {6}},
};

// The captions each topic names, exactly as its page shows them.
const std::pair<std::uint32_t, std::vector<int>> kNamedCaptions[] = {
    {1020, {1053, 1054, 1055, 1058, 1059, 1060}},
    {1030, {1108, 1109, 1110, 1118, 1119}},
    {1040, {1153, 1154, 1155}},
    {1050, {1217, 1218, 1219, 1220, 1221, 1406}},
    {1070, {1315, 1316, 1317}},
    {1080, {1355}},
    {1090, {1404, 1405, 1406}},
    {1120, {1710}},
    {2025, {1752, 1753}},
    {2026, {1923, 1924}},
    {2028, {1778, 1779}},
    {2029, {1571}},
    {2030, {1803, 1804, 1805, 1806, 1807, 1808}},
    {2031, {1921, 1922}},
    {2032, {1925, 1926}},
    {2033, {1907, 1917}},
    {2034, {1927, 1928}},
};

class HelpTexts : public testing::Test {
protected:
    const sys::HelpFile help =
        sys::ParseHelpFile(ReadFile(std::string(KELTO_INSTALL_DATA_DIR) + "/KeltoWiz.HLP"));
    const std::map<std::uint32_t, std::string> texts = LanguageTexts();

    std::string Topic(std::uint32_t number) const {
        const sys::HelpTopic* topic = help.Find(number);
        EXPECT_NE(topic, nullptr) << number;
        return topic ? TopicText(*topic) : std::string();
    }
};

TEST_F(HelpTexts, NameTheControlsAsThePagesShowThemForEveryProduct) {
    for (const auto& [number, captions] : kNamedCaptions) {
        const std::string topic = Topic(number);
        for (int text : captions) {
            EXPECT_NE(topic.find(Named(texts.at(text))), std::string::npos)
                << number << " does not name \"" << texts.at(text) << "\"";
        }
    }
    for (const KindCaptions& row : kKindCaptions) {
        const std::string topic = Topic(row.topic);
        for (int kind = 0; kind < 7; ++kind) {
            const std::string caption = texts.at(row.first + kind);
            // "Fill the labels set after set (1, 2, 3, 1, 2, 3)" is named without its example.
            const std::string name = Named(caption.substr(0, caption.find(" (")));
            if (topic.find(name) == std::string::npos) continue;
            std::vector<int> otherwise;
            for (int other : row.kinds) {
                if (texts.at(row.first + other) != caption) otherwise.push_back(other);
            }
            EXPECT_TRUE(otherwise.empty()) << row.topic << " names \"" << name << "\", which products of "
                                           << otherwise.size() << " other kinds show otherwise";
        }
    }
}

// The switch between the two product sets stands on the product page only when both are
// installed: each paragraph that names it says so.
TEST_F(HelpTexts, SayThatTheProductSetSwitchShowsOnlyWithBothSetsInstalled) {
    int named = 0;
    for (std::uint32_t number : {1020u, 2004u}) {
        const sys::HelpTopic* topic = help.Find(number);
        ASSERT_NE(topic, nullptr) << number;
        for (const std::string& paragraph : topic->paragraphs) {
            if (paragraph.find(texts.at(1059)) == std::string::npos &&
                paragraph.find(texts.at(1060)) == std::string::npos)
                continue;
            ++named;
            EXPECT_NE(paragraph.find("only when"), std::string::npos) << number << ": " << paragraph;
        }
    }
    EXPECT_EQ(named, 2);
}

// There is no address-book program beside the wizard: the paragraph that names "Use an Address
// Book..." tells which file the Personal Address Book is and where it is looked for.
TEST_F(HelpTexts, TellWhichFileThePersonalAddressBookIs) {
    const sys::HelpTopic* topic = help.Find(1040);
    ASSERT_NE(topic, nullptr);
    const std::string book = texts.at(1171).substr(0, texts.at(1171).find(';'));
    int named = 0;
    for (const std::string& paragraph : topic->paragraphs) {
        if (paragraph.find(texts.at(1155)) == std::string::npos) continue;
        ++named;
        for (const std::string& part : {book, std::string("Contacts.csv"), std::string("Documents folder")})
            EXPECT_NE(paragraph.find(part), std::string::npos) << "no \"" << part << "\" in: " << paragraph;
    }
    EXPECT_EQ(named, 1);
}

}  // namespace
