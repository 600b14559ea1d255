// The Access layer on damaged databases: each fixture cut at many lengths and damaged at many
// places (the header page, the catalogue's pages, the pages after them) must open with its
// tables read, or fail with a DAO error, never crash or hang the program: libmdb's own
// crashes and loops stay in its child process. Fixed seeds and counts.
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "platform/dao/control.h"
#include "platform/dao/dao.h"
#include "platform/runtime/error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

using namespace testsupport;

namespace {

class DaoFuzzTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        dao::SetReadTimeLimit(1);
    }
    void TearDown() override {
        dao::ResetDaoState();
        MachineTest::TearDown();
    }
    void Check(const std::string& bytes) {
        WriteMachineFile("C:\\db\\fuzz.mdb", bytes);
        try {
            auto ws = dao::DBEngine::CreateWorkspace("", "admin", "", dao::dbUseJet);
            auto db = ws->OpenDatabase("C:\\db\\fuzz.mdb", 1);
            for (const auto& t : db->TableDefs()) {
                if (t.Attributes & dao::dbSystemObject) continue;
                auto rs = db->OpenRecordset(t.Name);
                for (const auto& row : rs->Rows()) EXPECT_EQ(row.size(), rs->Fields().size());
            }
            ++opened;
        } catch (const rt::RtError& e) {
            EXPECT_TRUE(e.number == dao::kErrNotDatabase || e.number == dao::kErrBadPassword ||
                        e.number == dao::kErrNoTable)
                << e.number << " " << e.what();
        }
    }
    int opened = 0;
};

TEST_F(DaoFuzzTest, DamagedDatabasesOpenOrFail) {
    unsigned seed = 1;
    for (const char* name : {"V1997-test.mdb", "V2000-numeric.mdb"}) {
        SCOPED_TRACE(name);
        std::string path = FixturePath(std::string("mdb/") + name);
        if (path.empty()) {
            std::cout << "fixture mdb/" << name << " is absent; skipped\n";
            continue;
        }
        const std::string bytes = ReadHostFile(path);
        const std::size_t page = bytes[0x14] == 0 ? 2048 : 4096;
        const std::size_t pages = bytes.size() / page;
        std::mt19937 random(seed++);
        opened = 0;
        // Cut at whole pages (past the header check) and anywhere.
        for (int i = 0; i < 10; ++i) Check(bytes.substr(0, page * (1 + random() % pages)));
        for (int i = 0; i < 5; ++i) Check(bytes.substr(0, random() % bytes.size()));
        // Damaged: the header page, the catalogue's first pages, any page.
        for (int i = 0; i < 45; ++i) {
            std::string damaged = bytes;
            std::size_t where = i % 3 == 0 ? 0 : i % 3 == 1 ? 1 + random() % 4 : random() % pages;
            for (int k = 0, n = 1 + random() % 6; k < n; ++k) {
                damaged[where * page + random() % page] = static_cast<char>(random());
            }
            Check(damaged);
        }
        EXPECT_GT(opened, 0);  // some damage leaves a readable database
    }
}

}  // namespace
