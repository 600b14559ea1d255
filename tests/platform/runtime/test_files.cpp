/*
 * Checks the runtime's numbered-file layer against real files in a temporary folder. It covers
 * each open mode, random records, one-based binary positions, line input, sequential output and
 * the free-number pool. It also covers attributes, whole-file reads and writes, copy, rename,
 * folders and resolver-mapped program paths. Errors are observed as numbers through ErrorOf. SetUp
 * and TearDown reset the shared file table and resolver, so numbers left open in one test do not
 * leak into the next. FolderNames lists the host folder to show that no stray files remain.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "tests/support/run_error.h"
#include "tests/support/temp_dir.h"

namespace {

using rt::OpenAccess;
using rt::OpenMode;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

using testsupport::ErrorOf;

class RuntimeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        rt::ResetFilesState();
        rt::ResetPathResolver();
    }
    void TearDown() override {
        rt::ResetFilesState();
        rt::ResetPathResolver();
    }

    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename());
        return names;
    }

    testsupport::TempDir dir;
};

TEST_F(RuntimeFiles, RandomRecordsFillWithZerosPastTheEnd) {
    std::string path = dir.file("products.dat");
    // Records are 10 bytes each, so record n starts at byte (n - 1) * 10 + 1.
    rt::FileOpen(1, path, OpenMode::Random, 10);
    rt::PutRecord(1, 3, std::string("a\0c", 3));  // the gap before record 3 becomes zeros
    // Writing record 3 makes the file 30 bytes long, and the position moves on to record 4.
    EXPECT_EQ(rt::Lof(1), 30);
    EXPECT_EQ(rt::Seek(1), 4);
    EXPECT_EQ(rt::GetRecord(1, 1), std::string(10, '\0'));
    EXPECT_EQ(rt::GetRecord(1, 0), std::string(10, '\0'));  // record 2, the next one
    EXPECT_EQ(rt::GetRecord(1, 0), std::string("a\0c", 3) + std::string(7, '\0'));
    EXPECT_EQ(rt::GetRecord(1, 7), std::string(10, '\0'));  // wholly past the end
    EXPECT_TRUE(rt::Eof(1));
    // A record longer than the record length raises 59, and a negative record number raises 63; 0
    // means the next record, as used above.
    EXPECT_EQ(ErrorOf([] { rt::PutRecord(1, 1, std::string(11, 'x')); }), 59);
    EXPECT_EQ(ErrorOf([] { rt::GetRecord(1, -1); }), 63);
    rt::SeekTo(1, 2);
    // SeekTo set the next record to 2, so record 0 here writes record 2.
    rt::PutRecord(1, 0, "bbbbbbbbbb");
    EXPECT_EQ(rt::Seek(1), 3);
    rt::FileClose(1);
    // Record 1 kept its zeros, record 2 holds the b's, and record 3 is the short write padded with
    // zeros.
    EXPECT_EQ(ReadHostFile(path),
              std::string(10, '\0') + "bbbbbbbbbb" + std::string("a\0c", 3) + std::string(7, '\0'));

    // A record partly past the end: the bytes there, then zeros.
    WriteHostFile(path, std::string(310, 'h') + "partial");
    // Read access only: reading works, but PutRecord raises 75, "Path/File access error".
    rt::FileOpen(2, path, OpenMode::Random, 310, OpenAccess::Read);
    // Record 2 spans bytes 311 to 620, but the file has only 317, so its 7 bytes there are
    // followed by 303 zeros.
    EXPECT_EQ(rt::GetRecord(2, 2), "partial" + std::string(303, '\0'));
    EXPECT_EQ(ErrorOf([] { rt::PutRecord(2, 1, "x"); }), 75);
}

TEST_F(RuntimeFiles, BinaryAtOneBasedPositions) {
    std::string path = dir.file("store.bin");
    rt::FileOpen(1, path, OpenMode::Binary);
    // Eleven bytes written at position 1 leave the position at 12, one past them.
    rt::PutBytes(1, 1, std::string("hello\0world", 11));
    EXPECT_EQ(rt::Seek(1), 12);
    EXPECT_EQ(rt::GetBytes(1, 7, 5), "world");
    EXPECT_EQ(rt::GetBytes(1, 6, 1), std::string(1, '\0'));
    EXPECT_EQ(rt::GetBytes(1, 0, 5), "world");  // from the current position
    // Positions 10 and 11 hold "ld", and the two bytes past the end read as zeros. The position
    // still advances to 14.
    EXPECT_EQ(rt::GetBytes(1, 10, 4), std::string("ld\0\0", 4));
    EXPECT_EQ(rt::Seek(1), 14);
    rt::PutBytes(1, 15, "Z");  // past the end: the gap reads as zeros
    EXPECT_EQ(rt::Lof(1), 15);
    EXPECT_EQ(rt::GetBytes(1, 12, 4), std::string("\0\0\0Z", 4));
    rt::SeekTo(1, 1);
    EXPECT_EQ(rt::InputBytes(1, 5), "hello");
    // InputBytes raises 62, "Input past end of file", when fewer bytes remain than asked, whereas
    // GetBytes pads with zeros.
    EXPECT_EQ(ErrorOf([] { rt::InputBytes(1, 100); }), 62);
    // Positions start at 1, so 0 raises 63.
    EXPECT_EQ(ErrorOf([] { rt::SeekTo(1, 0); }), 63);
    rt::FileClose(1);
    EXPECT_EQ(ReadHostFile(path), std::string("hello\0world\0\0\0Z", 15));
}

TEST_F(RuntimeFiles, LineInputEndsLinesAtCrLfCrOrLf) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},  // no final line end
        {"a\r\n\r\n\nb", {"a", "", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {std::string("x\0y\tz\n", 6), {std::string("x\0y\tz", 5)}},
    };
    for (const Case& c : cases) {
        WriteHostFile(dir.file("lines.txt"), c.bytes);
        rt::FileOpen(1, dir.file("lines.txt"), OpenMode::Input);
        std::vector<std::string> got;
        while (!rt::Eof(1)) got.push_back(rt::LineInput(1));
        EXPECT_EQ(got, c.lines) << testing::PrintToString(c.bytes);
        EXPECT_EQ(ErrorOf([] { rt::LineInput(1); }), 62);
        // After the last line the position sits one past the end.
        EXPECT_EQ(rt::Seek(1), rt::Lof(1) + 1);
        // The same lines into one string used again: each replaces what it held.
        rt::SeekTo(1, 1);
        std::vector<std::string> again;
        std::string line = "stale";
        while (!rt::Eof(1)) {
            rt::LineInput(1, line);
            again.push_back(line);
        }
        EXPECT_EQ(again, c.lines) << testing::PrintToString(c.bytes);
        rt::FileClose(1);
    }
}

TEST_F(RuntimeFiles, LineInputStreamsLargeFilesAndRewinds) {
    // Line ends fall on every offset of the read-ahead, a CR LF among them split in two.
    std::string bytes = std::string(65535, 'x') + "\r\nnext\r\n";
    for (int i = 0; i < 100000; ++i) bytes += "record " + std::to_string(i) + ",town\r\n";
    WriteHostFile(dir.file("big.csv"), bytes);
    rt::FileOpen(3, dir.file("big.csv"), OpenMode::Input);
    // The first line is longer than the bytes any single read holds here, so its end falls inside
    // a later read.
    EXPECT_EQ(rt::LineInput(3).size(), 65535u);
    EXPECT_EQ(rt::LineInput(3), "next");
    int count = 0;
    std::string last;
    while (!rt::Eof(3)) {
        last = rt::LineInput(3);
        ++count;
    }
    EXPECT_EQ(count, 100000);
    EXPECT_EQ(last, "record 99999,town");
    rt::SeekTo(3, 1);
    // Seeking back clears the end-of-file state the loop reached.
    EXPECT_FALSE(rt::Eof(3));
    EXPECT_EQ(rt::InputBytes(3, 3), "xxx");
    // Position 65538 is just after the first line's 65535 bytes and its CR LF, so the next line
    // read is "next".
    rt::SeekTo(3, 65538);
    EXPECT_EQ(rt::LineInput(3), "next");
}

TEST_F(RuntimeFiles, SequentialOutputAndAppend) {
    std::string path = dir.file("out.rtf");
    WriteHostFile(path, "old content");
    // Output mode discards the old content.
    rt::FileOpen(1, path, OpenMode::Output);
    rt::PrintLine(1, "{\\rtf1");
    rt::PrintText(1, std::string("a\0b", 3));
    // PrintLine ends its 6 characters with CR LF, making 8 bytes. PrintText adds its 3 bytes with
    // no line end, NUL included, making 11.
    EXPECT_EQ(rt::Lof(1), 11);
    rt::FileClose(1);
    // Append writes after the existing 11 bytes.
    rt::FileOpen(1, path, OpenMode::Append);
    rt::PrintLine(1, "}");
    rt::FileClose(1);
    EXPECT_EQ(ReadHostFile(path), std::string("{\\rtf1\r\na\0b}\r\n", 14));
}

TEST_F(RuntimeFiles, OpenAndModeErrors) {
    std::string path = dir.file("a.txt");
    WriteHostFile(path, "abc");
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(1, dir.file("missing.txt"), OpenMode::Input); }), 53);
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(1, dir.file("nofolder/a.txt"), OpenMode::Input); }), 76);
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(1, dir.file("nofolder/a.txt"), OpenMode::Output); }), 76);
    EXPECT_EQ(
        ErrorOf([&] { rt::FileOpen(1, dir.file("missing.bin"), OpenMode::Binary, 1, OpenAccess::Read); }),
        53);
    // A folder opened as a file raises 75.
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(1, dir.path(), OpenMode::Input); }), 75);
    // 0 and 512 raise 52, although 300 is accepted further down.
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(0, path, OpenMode::Input); }), 52);
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(512, path, OpenMode::Input); }), 52);
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(1, path, OpenMode::Random, 0); }), 59);
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(1, dir.file("a|b.txt"), OpenMode::Output); }), 52);
    // An empty path raises 75, not 52.
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(1, "", OpenMode::Output); }), 75);
    // The failed read-only Binary open created no file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.bin")));

    rt::FileOpen(1, path, OpenMode::Input);
    // A number already in use raises 55. So does opening a file for output while it is open for
    // input.
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(1, path, OpenMode::Input); }), 55);
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(2, path, OpenMode::Output); }), 55);
    rt::FileOpen(2, path, OpenMode::Binary);  // reading the same file twice is allowed
    // Using a number in a mode it was not opened in raises 54; an unused number raises 52.
    EXPECT_EQ(ErrorOf([] { rt::GetRecord(1, 1); }), 54);
    EXPECT_EQ(ErrorOf([] { rt::PrintLine(1, "x"); }), 54);
    EXPECT_EQ(ErrorOf([] { rt::PutBytes(1, 1, "x"); }), 54);
    EXPECT_EQ(ErrorOf([] { rt::Lof(9); }), 52);
    EXPECT_EQ(ErrorOf([] { rt::LineInput(9); }), 52);
    rt::FileClose(1);
    rt::FileClose(1);  // closing a closed number is harmless
    rt::FileOpen(1, dir.file("b.txt"), OpenMode::Output);
    // A file open for output can neither be read through its number nor be opened for input under
    // another.
    EXPECT_EQ(ErrorOf([] { rt::LineInput(1); }), 54);
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(3, dir.file("b.txt"), OpenMode::Input); }), 55);
}

TEST_F(RuntimeFiles, FreeFileAndCloseAll) {
    std::string path = dir.file("shared.bin");
    EXPECT_EQ(rt::FreeFile(), 1);
    rt::FileOpen(1, path, OpenMode::Binary);
    rt::FileOpen(3, path, OpenMode::Binary);
    // FreeFile returns the lowest unused number, here 2, between the open 1 and 3.
    EXPECT_EQ(rt::FreeFile(), 2);
    while (rt::OpenFileCount() < 255) rt::FileOpen(rt::FreeFile(), path, OpenMode::Binary);
    EXPECT_EQ(ErrorOf([] { rt::FreeFile(); }), 67);
    rt::FileOpen(300, path, OpenMode::Binary);  // numbers above 255 are the caller's own
    // CloseAll also closes number 300, so afterwards 1 is free again.
    rt::CloseAll();
    EXPECT_EQ(rt::OpenFileCount(), 0);
    EXPECT_FALSE(rt::FileIsOpen(3));
    EXPECT_EQ(rt::FreeFile(), 1);
}

TEST_F(RuntimeFiles, ReadOnlyAttributeIsRespected) {
    std::string path = dir.file("list.rtf");
    WriteHostFile(path, "keep");
    // With vbReadOnly set, output, write access, whole-file writes and Kill each raise 75.
    rt::SetAttr(path, rt::vbReadOnly);
    EXPECT_EQ(rt::GetAttr(path), rt::vbReadOnly);
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(1, path, OpenMode::Output); }), 75);
    EXPECT_EQ(ErrorOf([&] { rt::FileOpen(1, path, OpenMode::Binary, 1, OpenAccess::Write); }), 75);
    EXPECT_EQ(ErrorOf([&] { rt::WriteAllBytes(path, "new"); }), 75);
    EXPECT_EQ(ErrorOf([&] { rt::Kill(path); }), 75);
    rt::FileOpen(1, path, OpenMode::Binary);  // no access clause: opened for reading
    EXPECT_EQ(rt::GetBytes(1, 1, 4), "keep");
    EXPECT_EQ(ErrorOf([] { rt::PutBytes(1, 1, "x"); }), 75);
    rt::FileClose(1);
    rt::SetAttr(path, rt::vbNormal);
    EXPECT_EQ(rt::GetAttr(path), rt::vbNormal);
    // A folder reports vbDirectory and nothing else.
    EXPECT_EQ(rt::GetAttr(dir.path()), rt::vbDirectory);
    EXPECT_EQ(ErrorOf([&] { rt::GetAttr(dir.file("none")); }), 53);
    rt::Kill(path);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RuntimeFiles, WholeFilesKeepEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::string path = dir.file("KeltoWz2.DAT");
    // All 256 byte values survive the write and read back unchanged.
    rt::WriteAllBytes(path, all);
    EXPECT_EQ(rt::ReadAllBytes(path), all);
    EXPECT_EQ(rt::FileLen(path), 256);
    rt::WriteAllBytes(path, "short");
    EXPECT_EQ(rt::ReadAllBytes(path), "short");
    rt::WriteAllBytes(path, "");
    EXPECT_EQ(rt::ReadAllBytes(path), "");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"KeltoWz2.DAT"});  // no temporary file left
    EXPECT_EQ(ErrorOf([&] { rt::ReadAllBytes(dir.file("none.dat")); }), 53);
    EXPECT_EQ(ErrorOf([&] { rt::WriteAllBytes(dir.file("none/x.dat"), "x"); }), 76);
    rt::FileOpen(1, path, OpenMode::Input);
    // Rewriting a file that is open raises 70.
    EXPECT_EQ(ErrorOf([&] { rt::WriteAllBytes(path, "x"); }), 70);
}

TEST_F(RuntimeFiles, FailedWholeWriteLeavesTheOldFile) {
    // A file-size limit makes the writes fail half-way, even for root.
    std::string path = dir.file("KeltoWz4.DAT");
    WriteHostFile(path, "the good content");
    WriteHostFile(dir.file("big.src"), std::string(100000, 'c'));
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The test lowers the limit to 4096, so an existing limit at or below that would leave nothing
    // to show.
    if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur <= 4096) GTEST_SKIP() << "file-size limit already low";
    // Without ignoring SIGXFSZ, a write past the limit would end the test process instead of
    // failing with an error.
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    struct rlimit low = old;
    low.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    int writeErr = ErrorOf([&] { rt::WriteAllBytes(path, std::string(100000, 'n')); });
    int copyErr = ErrorOf([&] { rt::FileCopy(dir.file("big.src"), path); });
    // The limit and the signal handler are restored before any expectation runs.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    // Both failures raise 61, and the old content stays with no stray file beside it.
    EXPECT_EQ(writeErr, 61);
    EXPECT_EQ(copyErr, 61);
    EXPECT_EQ(ReadHostFile(path), "the good content");
    std::vector<std::string> names = FolderNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"KeltoWz4.DAT", "big.src"}));
}

TEST_F(RuntimeFiles, CopyRenameAndFolders) {
    std::string src = dir.file("src.rtf");
    WriteHostFile(src, std::string("{\\rtf\0}", 7));
    rt::FileCopy(src, dir.file("copy.rtf"));
    EXPECT_EQ(ReadHostFile(dir.file("copy.rtf")), ReadHostFile(src));
    EXPECT_EQ(ErrorOf([&] { rt::FileCopy(dir.file("none.rtf"), dir.file("x.rtf")); }), 53);
    EXPECT_EQ(ErrorOf([&] { rt::FileCopy(src, dir.file("none/x.rtf")); }), 76);
    EXPECT_EQ(ErrorOf([&] { rt::FileCopy(src, src); }), 70);

    rt::Name(dir.file("copy.rtf"), dir.file("moved.rtf"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("moved.rtf")));
    // Renaming onto an existing name raises 58, and renaming a missing file raises 53.
    EXPECT_EQ(ErrorOf([&] { rt::Name(dir.file("moved.rtf"), src); }), 58);
    EXPECT_EQ(ErrorOf([&] { rt::Name(dir.file("copy.rtf"), dir.file("y.rtf")); }), 53);

    rt::MkDir(dir.file("Kelto"));
    EXPECT_EQ(rt::GetAttr(dir.file("Kelto")), rt::vbDirectory);
    EXPECT_EQ(ErrorOf([&] { rt::MkDir(dir.file("Kelto")); }), 75);
    EXPECT_EQ(ErrorOf([&] { rt::MkDir(dir.file("none/Kelto")); }), 76);
    WriteHostFile(dir.file("Kelto/x"), "x");
    // A folder still holding a file cannot be removed (75); removing one already gone raises 76.
    EXPECT_EQ(ErrorOf([&] { rt::RmDir(dir.file("Kelto")); }), 75);
    rt::Kill(dir.file("Kelto/x"));
    rt::RmDir(dir.file("Kelto"));
    EXPECT_EQ(ErrorOf([&] { rt::RmDir(dir.file("Kelto")); }), 76);
}

TEST_F(RuntimeFiles, ProgramPathsGoThroughTheResolver) {
    std::string root = dir.path();
    // Maps "C:" paths under the temp folder and passes the result through ToUtf8, so the program's
    // single-byte names become the host's UTF-8 names.
    rt::SetPathResolver([root](const std::string& program) {
        std::string p = program;
        if (p.size() < 2 || p.compare(0, 2, "C:") != 0) throw rt::RtError(76);
        p = root + p.substr(2);
        for (char& c : p)
            if (c == '\\') c = '/';
        return rt::ToUtf8(p);
    });
    rt::MkDir("C:\\Data");
    rt::WriteAllBytes("C:\\Data\\Caf\xE9.txt", "x");
    // The file exists on the host under its converted name.
    EXPECT_TRUE(std::filesystem::exists(dir.file("Data/Caf\xC3\xA9.txt")));
    rt::FileOpen(1, "C:\\Data\\Caf\xE9.txt", OpenMode::Input);
    EXPECT_EQ(rt::LineInput(1), "x");
    EXPECT_EQ(ErrorOf([] { rt::FileOpen(2, "Q:\\x.txt", OpenMode::Input); }), 76);

    rt::ChDir("C:\\Data");
    EXPECT_EQ(rt::CurDir(), "C:\\Data");
    // A relative path resolves against the folder that ChDir set.
    rt::WriteAllBytes("rel.txt", "r");
    EXPECT_EQ(ReadHostFile(dir.file("Data/rel.txt")), "r");
    rt::ChDir("..");
    // ".." from C:\Data reaches the root, which CurDir shows with its backslash.
    EXPECT_EQ(rt::CurDir(), "C:\\");
    EXPECT_EQ(ErrorOf([] { rt::ChDir("C:\\Nowhere"); }), 76);
}

}  // namespace
