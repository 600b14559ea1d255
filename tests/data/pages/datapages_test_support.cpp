#include "tests/data/pages/datapages_test_support.h"

#include "data/RTF_Data.h"
#include "data/pages/AddressBook.h"
#include "engine/frmMain.h"
#include "platform/operator/operator.h"
#include "platform/runtime/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

namespace datapagestest {

std::string ListText(const std::vector<std::vector<std::string>>& rows, const std::string& docVars) {
    std::string text =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033"
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n" +
        docVars + "\r\n\\trowd \\cellx1000\\cellx2000\r\n";
    for (const auto& row : rows) {
        text += "\\pard \\intbl {";
        for (const auto& cell : row) text += kelto::rtfEscapeField(cell) + "\\cell ";
        text += "}\\pard \\intbl {\\row }\r\n";
    }
    return text + "\\pard {\\par }}";
}

std::vector<std::vector<std::string>> ListFileRecords(const std::string& path) {
    using namespace kelto;
    std::vector<std::vector<std::string>> out;
    int file = rtfFileOpen(path);
    if (file == 0) return out;
    std::string text = rtfReadChunk(file, true);
    const std::string storePath = rtfTempFileName();
    int store = dbFileOpen(storePath);
    if (!text.empty() && rtfReadHeader(file, text, store)) {
        while (!text.empty() || file != 0) rtfReadRows(file, text, store);
        for (int r = 0; r < rtfRowsRead(); ++r) {
            std::vector<std::string> fields;
            dbRecGet(store, r, fields);
            out.push_back(fields);
        }
    }
    if (file != 0) rt::FileClose(file);
    dbFileClose(store);
    rtfTempFileDelete(storePath);
    return out;
}

void DataPagesTest::SetUp() {
    EngineTest::SetUp();
    testsupport::LoadLanguageTexts({{1601, "Cannot use "},
                                    {1602, " as an address list."},
                                    {1609, "Broken template "},
                                    {1634, " ends the wizard."},
                                    {1613, "The wizard ends."},
                                    {1615, "No table row."}},
                                   kProgramFolder);
    kelto::gLanguage = "ENG";
    kelto::gAddressLayout = "US";
    for (const char* name : {"SLNENG.doc", "SADUSENG.doc"}) {
        Put(kProgramFolder + "\\" + name,
            testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/install/data/" + name));
    }
    testsupport::WriteMachineFile(kDocFolder + "keep.txt", "");
}

void DataPagesTest::TearDown() {
    kelto::dbFileClose(kelto::gStoreHandle);
    EngineTest::TearDown();
}

std::string DataPagesTest::Put(const std::string& path, const std::string& bytes) {
    testsupport::WriteMachineFile(path, bytes);
    return path;
}

std::string DataPagesTest::Read(const std::string& path) { return testsupport::ReadMachineFile(path); }

std::vector<std::vector<std::string>> DataPagesTest::StoreRecords() {
    std::vector<std::vector<std::string>> out;
    for (int r = 0; r < kelto::rtfRowsRead(); ++r) {
        std::vector<std::string> fields;
        kelto::dbRecGet(kelto::gStoreHandle, r, fields);
        out.push_back(fields);
    }
    return out;
}

std::vector<std::string> DataPagesTest::Messages() {
    std::vector<std::string> out;
    for (const op::Shown& s : op::History()) {
        if (s.kind == "MsgBox") out.push_back(s.text);
    }
    return out;
}

}  // namespace datapagestest
