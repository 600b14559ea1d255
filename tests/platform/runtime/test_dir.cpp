/*
 * Checks the runtime's name matcher and its Dir listing, and through them Kill's pattern deletion.
 * A table of cases tests rt::LikeWindowsPattern, and so does a randomized comparison against
 * ReferenceMatch. The fixture fills a temporary folder with files and a subfolder. Its All helper
 * drains rt::Dir: one call with a pattern, then calls with no arguments until an empty string
 * comes back. Each fixture test resets the runtime's file state and path resolver before and
 * after, because both are process-wide. TearDown also resets the current-folder hooks that two
 * tests install.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "tests/support/run_error.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ErrorOf;
using testsupport::WriteHostFile;

// Each row pairs a name with a pattern. The rows show that case is ignored, that a star before a
// final dot cannot pass the name's last dot, and that ? and a trailing dot may match nothing at
// the end of a name or before a dot.
TEST(LikeWindowsPattern, WindowsWildcardRules) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"report.doc", "*.doc", true},
        {"REPORT.DOC", "*.doc", true},
        {"report.docx", "*.doc", false},
        {"a.b.doc", "*.doc", true},
        {"readme", "*.*", true},
        {".profile", "*.*", true},
        {"a.b.c", "*.*", true},
        {"readme", "*", true},
        {"readme", "*.", true},
        {"readme.txt", "*.", false},
        {"abc", "abc.", true},
        {"abc.d", "abc.", false},
        {"abc", "abc.*", true},
        {"abc.d", "abc.*", true},
        {"a.txt", "a?.txt", true},
        {"ab.txt", "a?.txt", true},
        {"abc.txt", "a?.txt", false},
        {"a.b", "a?b", false},
        {"abc", "ab?", true},
        {"ab", "ab?", true},
        {"abcd", "ab?", false},
        {"ZRL1A.tmp", "zrl*.TMP", true},
        {"x", "", false},
        {"\xC4rger.txt", "\xE4*", true},
        {"KTUSENG.DAT", "KT????.DAT", false},
        {"KTUSENG.DAT", "KT?????.DAT", true},
        // A star may need to give way to a later one that can pass the name's last dot.
        {"b.b", "*b*.", true},
        {"a.b", "*.*.", true},
        {"a.b", "*.*.b", false},
        {"a.b.c", "*.*.c", true},
        {"a.b.c", "a*.c*", true},
        {"a.b.c", "*?.?*", true},
        {"ab", "*?*?*?*", true},
        {"abc.txt", "*?*?*?*", true},
        {"a", "**?", true},
        {"", "*", true},
        {"", "?", true},
        {"", ".", true},
        {"", "a", false},
    };
    for (const Case& c : cases) {
        // The streamed text names the failing pair, so one bad row does not hide which one it was.
        EXPECT_EQ(rt::LikeWindowsPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    }
}

// The matcher as the rules read, one recursive step per token: the reference the matcher is
// checked against on random names and patterns.
bool ReferenceMatch(std::string_view name, std::string_view pattern) {
    // An exhausted pattern matches only an exhausted name, which is why "x" against "" fails while
    // "" against "" succeeds.
    if (pattern.empty()) return name.empty();
    char p = pattern[0];
    char next = pattern.size() > 1 ? pattern[1] : '\0';
    // lastDot is the index of the name's final dot, or npos when there is none; only the star rule
    // reads it.
    std::size_t lastDot = name.rfind('.');
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (p == '*') {
        // Before a dot a star does not take the name's last dot.
        std::size_t limit = next == '.' && lastDot != std::string_view::npos ? lastDot : name.size();
        // k counts the characters the star takes and includes limit itself. With name "a.b" and
        // pattern "*.b", limit is 1, so k runs 0 and 1, and k=1 leaves ".b" against ".b".
        for (std::size_t k = 0; k <= limit; ++k) {
            if (ReferenceMatch(name.substr(k), pattern.substr(1))) return true;
        }
        return false;
    }
    if (p == '?') {
        // A question mark takes nothing at the end of the name or before a dot. For "a.txt"
        // against "a?.txt", the ? meets ".txt" and is skipped, leaving ".txt" against ".txt".
        if (name.empty() || name[0] == '.') return ReferenceMatch(name, pattern.substr(1));
        return ReferenceMatch(name.substr(1), pattern.substr(1));
    }
    // Take "abc.*" against "abc". After "abc" the name is empty and the pattern is ".*". The dot
    // is dropped, and "*" matches the empty rest.
    if (p == '.' && (pattern.size() == 1 || next == '*' || next == '?') && name.empty())
        return ReferenceMatch(name, pattern.substr(1));
    // Only ASCII letters are folded to lower case here, so the random alphabets below stay within
    // that range.
    return !name.empty() && lower(name[0]) == lower(p) && ReferenceMatch(name.substr(1), pattern.substr(1));
}

TEST(LikeWindowsPattern, AgreesWithTheRulesOnRandomNamesAndPatterns) {
    // A fixed seed draws the same 20000 pairs on every run, so a failure repeats exactly.
    std::mt19937 random(20261214);
    auto pick = [&](const char* alphabet, std::size_t maxLength) {
        // Lengths run from 0 to maxLength inclusive, so empty names and empty patterns are drawn
        // too.
        std::string s(random() % (maxLength + 1), ' ');
        std::size_t n = std::strlen(alphabet);
        for (char& c : s) c = alphabet[random() % n];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string name = pick("aB.", 7);
        std::string pattern = pick("Ab.*?", 6);
        // ASSERT stops at the first disagreement instead of reporting a flood of them.
        ASSERT_EQ(rt::LikeWindowsPattern(name, pattern), ReferenceMatch(name, pattern))
            << name << " ~ " << pattern;
    }
}

TEST(LikeWindowsPattern, ManyStarsAgainstALongName) {
    // The name is 259 characters: 255 letters and ".txt".
    const std::string name = std::string(255, 'a') + ".txt";
    std::string stars(258, '*');
    EXPECT_TRUE(rt::LikeWindowsPattern(name, stars));
    EXPECT_FALSE(rt::LikeWindowsPattern(name, std::string(256, '*') + "b"));
    EXPECT_TRUE(rt::LikeWindowsPattern(name, std::string(100, '*') + "a*.*t"));
    EXPECT_FALSE(rt::LikeWindowsPattern(name, std::string(261, '*')));  // longer than a path can be
    // A 100000-character name against many stars must still finish in test time. The 261-star
    // refusal above therefore turns on the pattern's length, not the name's.
    EXPECT_TRUE(rt::LikeWindowsPattern(std::string(100000, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*"));
}

class RuntimeDir : public ::testing::Test {
protected:
    void SetUp() override {
        rt::ResetFilesState();
        rt::ResetPathResolver();
        for (const char* name : {"b.doc", "A.doc", "c.txt", "noext", ".hidden.doc", "caf\xC3\xA9.doc"}) {
            WriteHostFile(dir.file(name), "x");
        }
        std::filesystem::create_directory(dir.file("Sub.doc"));
    }
    void TearDown() override {
        rt::ResetFilesState();
        rt::ResetPathResolver();
        rt::ResetCurrentFolderHooks();
    }

    // The names come in the order Dir yields them. The expectations below show that order ignores
    // case, with "A.doc" before "b.doc" and "noext" before "Sub.doc".
    std::vector<std::string> All(const std::string& pattern, int attributes = rt::vbNormal) {
        std::vector<std::string> names;
        for (std::string n = rt::Dir(pattern, attributes); !n.empty(); n = rt::Dir()) names.push_back(n);
        return names;
    }

    testsupport::TempDir dir;
};

TEST_F(RuntimeDir, PatternsAndAttributes) {
    using V = std::vector<std::string>;
    const std::string d = dir.path() + "/";
    // Without vbHidden the dot-led name is left out, and without vbDirectory the folder Sub.doc is
    // left out although it matches. The non-ASCII host name comes back with its two bytes after
    // "caf" as one.
    EXPECT_EQ(All(d + "*.doc"), (V{"A.doc", "b.doc", "caf\xE9.doc"}));
    EXPECT_EQ(All(d + "*.DOC", rt::vbHidden), (V{".hidden.doc", "A.doc", "b.doc", "caf\xE9.doc"}));
    EXPECT_EQ(All(d + "*.doc", rt::vbDirectory), (V{"A.doc", "b.doc", "caf\xE9.doc", "Sub.doc"}));
    // With vbDirectory a folder that is not a drive root also yields "." and "..".
    EXPECT_EQ(All(d + "*.*", rt::vbDirectory | rt::vbHidden),
              (V{".", "..", ".hidden.doc", "A.doc", "b.doc", "c.txt", "caf\xE9.doc", "noext", "Sub.doc"}));
    // A pattern ending in a bare dot matches only names with no dot at all.
    EXPECT_EQ(All(d + "*."), (V{"noext"}));
    EXPECT_EQ(All(d + "*.*"), (V{"A.doc", "b.doc", "c.txt", "caf\xE9.doc", "noext"}));
    // A pattern ending in a separator lists the same as "*.*".
    EXPECT_EQ(All(d), All(d + "*.*"));
    EXPECT_EQ(All(d + "C.TXT"), (V{"c.txt"}));
    // A folder named exactly is skipped unless vbDirectory is asked for.
    EXPECT_EQ(All(d + "Sub.doc"), V{});
    EXPECT_EQ(All(d + "Sub.doc", rt::vbDirectory), (V{"Sub.doc"}));
    // A missing folder, or a pattern nothing matches, gives an empty list rather than an error.
    EXPECT_EQ(All(d + "missing/*.*"), V{});
    EXPECT_EQ(All(d + "none.*"), V{});
}

TEST_F(RuntimeDir, ContinuingASearch) {
    EXPECT_EQ(ErrorOf([] { rt::Dir(); }), 5) << "Dir() without a search";
    EXPECT_EQ(rt::Dir(dir.path() + "/*.txt"), "c.txt");
    WriteHostFile(dir.file("d.txt"), "x");  // the search is a snapshot
    // After the last name Dir returns an empty string once; the next call raises, as when no
    // search was started.
    EXPECT_EQ(rt::Dir(), "");
    EXPECT_THROW(rt::Dir(), rt::RtError);
}

TEST_F(RuntimeDir, MalformedPatternsRaise52) {
    // A star in a folder part, a '|' or a '<' raises 52, "Bad file name or number", instead of
    // just finding nothing.
    for (std::string pattern : {dir.path() + "/a*/x.txt", dir.path() + "/a|b", dir.path() + "/a<b.txt"}) {
        EXPECT_EQ(ErrorOf([&] { rt::Dir(pattern); }), 52) << pattern;
    }
}

TEST_F(RuntimeDir, PatternsOfManyStarsAndOverlongPatterns) {
    // The folder's own path is short enough to leave room for the stars.
    const std::string folder = dir.path() + "/";
    // The stars fill the pattern to exactly kMaxPathLength characters.
    const std::string stars(rt::kMaxPathLength - folder.size(), '*');
    EXPECT_EQ(All(folder + stars),
              (std::vector<std::string>{"A.doc", "b.doc", "c.txt", "caf\xE9.doc", "noext"}));
    // One character more raises 52 from Dir and Kill alike.
    EXPECT_EQ(testsupport::ErrorOf([&] { rt::Dir(folder + stars + "*"); }), 52);
    EXPECT_EQ(testsupport::ErrorOf([&] { rt::Kill(folder + stars + "*.txt"); }), 52);
    // Dropping four stars makes room for ".txt", so the pattern is back at the limit and deletes
    // c.txt, the only .txt file.
    rt::Kill(folder + stars.substr(4) + ".txt");
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.txt")));
}

TEST_F(RuntimeDir, HostNamesHoldingABackslashAreNotListed) {
    // The host allows a backslash inside a file name, but Dir skips such a name. Kill therefore
    // finds nothing to delete, raises 53, and the file survives.
    WriteHostFile(dir.file("x\\y.csv"), "x");
    std::filesystem::create_directory(dir.file("x"));
    EXPECT_EQ(All(dir.path() + "/x*", rt::vbDirectory), std::vector<std::string>{"x"});
    EXPECT_EQ(All(dir.path() + "/*.csv"), std::vector<std::string>{});
    EXPECT_EQ(testsupport::ErrorOf([&] { rt::Kill(dir.path() + "/*.csv"); }), 53);
    EXPECT_TRUE(std::filesystem::exists(dir.file("x\\y.csv")));
}

TEST_F(RuntimeDir, ProgramFolderThroughTheResolver) {
    std::string root = dir.path();
    // Program paths starting with "C:" map under the temp folder with backslashes turned into
    // slashes; any other path raises 76, "Path not found".
    rt::SetPathResolver([root](const std::string& program) {
        if (program.compare(0, 2, "C:") != 0) throw rt::RtError(76);
        std::string p = root + program.substr(2);
        for (char& c : p)
            if (c == '\\') c = '/';
        return p;
    });
    EXPECT_EQ(All("C:\\*.txt"), (std::vector<std::string>{"c.txt"}));
    // A drive root lists no "." or "..".
    EXPECT_EQ(All("C:\\S*", rt::vbDirectory), (std::vector<std::string>{"Sub.doc"}));
    // Sub.doc is no drive root, so it lists "." and "..".
    EXPECT_EQ(All("C:\\Sub.doc\\*.*", rt::vbDirectory), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(rt::Dir("Q:\\*.*"), "");  // a path that cannot be placed finds nothing
}

TEST_F(RuntimeDir, MachineCurrentFolderHooks) {
    std::string root = dir.path();
    // Unlike the resolver above, this one also maps relative program paths under the temp folder.
    rt::SetPathResolver([root](const std::string& program) {
        std::string p = program.compare(0, 2, "C:") == 0 ? root + program.substr(2) : root + "/" + program;
        for (char& c : p)
            if (c == '\\') c = '/';
        return p;
    });
    std::vector<std::string> set;
    // The hooks replace the runtime's own current folder. The first reports it, and the second
    // records each ChDir argument instead of changing anything.
    rt::SetCurrentFolderHooks(
        {[] { return std::string("C:\\Sub.doc\\"); }, [&](const std::string& path) { set.push_back(path); }});
    // CurDir drops the trailing backslash the hook returns.
    EXPECT_EQ(rt::CurDir(), "C:\\Sub.doc");
    rt::ChDir("..");
    // ChDir hands ".." to the hook exactly as given.
    EXPECT_EQ(set, std::vector<std::string>{".."});
    // A relative pattern lists the machine's current folder, which is no root.
    EXPECT_EQ(All("*.*", rt::vbDirectory), (std::vector<std::string>{".", ".."}));
    // The hook holds set by reference, so it is removed before set goes out of scope.
    rt::ResetCurrentFolderHooks();
}

TEST_F(RuntimeDir, KillWithAPattern) {
    // Only plain files match, so ".hidden.doc" and the folder Sub.doc stay, while case in the
    // pattern is ignored.
    rt::Kill(dir.path() + "/*.DOC");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".hidden.doc", "Sub.doc", "c.txt", "noext"}));
    auto errorOf = [](const std::string& path) { return ErrorOf([&] { rt::Kill(path); }); };
    // With no match left the pattern raises 53, "File not found", and a missing folder raises 76.
    EXPECT_EQ(errorOf(dir.path() + "/*.doc"), 53);
    EXPECT_EQ(errorOf(dir.path() + "/missing/*.doc"), 76);
    EXPECT_EQ(errorOf(dir.path() + "/b.doc"), 53);
    // Naming a folder raises 53, as if nothing were there.
    EXPECT_EQ(errorOf(dir.path() + "/Sub.doc"), 53);
    // A file held open makes a matching Kill raise 55.
    rt::FileOpen(1, dir.file("c.txt"), rt::OpenMode::Input);
    EXPECT_EQ(errorOf(dir.path() + "/c.*"), 55);
}

}  // namespace
