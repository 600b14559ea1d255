// The DwStorage control on a form: the two late-bound calls, the root's directory, streams by
// name and their bytes read at offsets, 0 past the end, and nothing that writes.
#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/runtime/error.h"
#include "platform/storage/dwstorage.h"
#include "tests/platform/storage/storage_test_support.h"
#include "tests/support/run_error.h"
#include "tests/support/test_machine.h"

using namespace testsupport;

namespace {

class DwStorageTest : public MachineTest {
protected:
    // Unloads the form before the machine's own teardown runs.
    void TearDown() override {
        form.Unload();
        MachineTest::TearDown();
    }
    frmStorageHost form;
};

TEST_F(DwStorageTest, OpensReadsAndListsACompoundFile) {
    WriteMachineFile("C:\\d\\a.doc",
                     WriteCompoundFile({{"First", "\x01\x02\x03\x04\x05"}, {"Second", "xyz"}}).bytes);
    WriteMachineFile("C:\\d\\a.txt", "plain text");
    form.Load();
    EXPECT_EQ(form.Find<stg::DwStorage>("DwStorage1"), &form.DwStorage1);
    EXPECT_TRUE(form.DwStorage1.Invoke(stg::kDispIsStorageFile, "C:\\d\\a.doc"));
    EXPECT_FALSE(form.DwStorage1.Invoke(stg::kDispIsStorageFile, "C:\\d\\a.txt"));

    auto storage = form.DwStorage1.InvokeOpen(stg::kDispOpenStorage, "C:\\d\\a.doc", 16);
    std::vector<std::pair<std::string, int>> dir;
    // Directory reports type 0 past the last entry, which ends the loop; streams report type 2.
    for (std::int32_t i = 0;; ++i) {
        std::int16_t type = -1;
        std::string name = storage->Directory(i, type);
        if (type == 0) break;
        dir.emplace_back(name, type);
    }
    EXPECT_EQ(dir, (std::vector<std::pair<std::string, int>>{{"First", 2}, {"Second", 2}}));

    // Stream names match regardless of case.
    auto stream = storage->OpenStream("FIRST", 16);
    std::uint8_t b = 9;
    std::int16_t w = 9;
    std::int32_t l = 9;
    std::string s(4, ' ');
    // Get reads as many bytes as its variable holds, little-endian, from a byte offset. Offset 1
    // gives 2; bytes 0 and 1 give 0x0201; bytes 2 to 5 give 0x05040302; and the string takes four
    // bytes from offset 2, with 0 for the byte past the end.
    stream->Get(1, b);
    stream->Get(0, w);
    stream->Get(1, l);
    stream->Get(2, s);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(w, 0x0201);
    EXPECT_EQ(l, 0x05040302);
    EXPECT_EQ(s, std::string("\x03\x04\x05\x00", 4));
    // Reads past the end give 0 for the missing bytes. At offset 4 only the byte 5 remains, so w
    // is 5, and a negative offset gives 0.
    stream->Get(5, b);
    stream->Get(4, w);
    stream->Get(-1, l);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(stream->Size(), 5);
}

TEST_F(DwStorageTest, FailuresRaise) {
    WriteMachineFile("C:\\d\\a.doc", WriteCompoundFile({{"First", "abc"}}).bytes);
    std::string damaged = WriteCompoundFile({{"First", "abc"}}).bytes;
    // A sector shift of 10 makes the parser treat the file as corrupt.
    PutU16(damaged, 30, 10);
    WriteMachineFile("C:\\d\\bad.doc", damaged);
    form.Load();
    stg::DwStorage& c = form.DwStorage1;
    // Raw ids 1 and 2 are passed here. An id that an entry point does not handle, such as 7, or 2
    // through InvokeOpen, raises kErrNoMethod, and any write access raises kErrAccessDenied.
    EXPECT_EQ(ErrorOf([&] { c.InvokeOpen(1, "C:\\d\\missing.doc", 16); }), stg::kErrFileNotFound);
    EXPECT_EQ(ErrorOf([&] { c.Invoke(2, "C:\\d\\missing.doc"); }), stg::kErrFileNotFound);
    EXPECT_EQ(ErrorOf([&] { c.InvokeOpen(1, "C:\\d\\bad.doc", 16); }), stg::kErrFileCorrupt);
    EXPECT_EQ(ErrorOf([&] { c.InvokeOpen(1, "C:\\d\\a.doc", 16 | stg::STGM_READWRITE); }),
              stg::kErrAccessDenied);
    EXPECT_EQ(ErrorOf([&] { c.Invoke(7, "C:\\d\\a.doc"); }), stg::kErrNoMethod);
    EXPECT_EQ(ErrorOf([&] { c.InvokeOpen(2, "C:\\d\\a.doc", 16); }), stg::kErrNoMethod);
    auto storage = c.InvokeOpen(1, "C:\\d\\a.doc", 16);
    EXPECT_EQ(ErrorOf([&] { storage->OpenStream("Other", 16); }), stg::kErrFileNotFound);
    EXPECT_EQ(ErrorOf([&] { storage->OpenStream("First", 16 | stg::STGM_WRITE); }), stg::kErrAccessDenied);
}

}  // namespace
