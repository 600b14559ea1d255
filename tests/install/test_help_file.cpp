// The installed help file holds a topic for every help number the program uses: the numbers
// the pages pass to help (read from their source, so that a new number is checked too) and the
// products' printing tips (the HelpTopic column of the product tables).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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

}  // namespace
