#include "data/pages/AddressBook.h"

#include <algorithm>
#include <cstdint>

#include "data/RTF_Data.h"
#include "data/StatusBar.h"
#include "data/WordFileFormat.h"
#include "data/pages/AddressDataPage.h"
#include "data/pages/DataSource.h"
#include "engine/Products.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/clock.h"
#include "platform/system/eventloop.h"

namespace kelto {

std::string gDataFile;
bool gIsRtfList = false;
std::vector<FieldPair> gDocVars;
int gDocVarCount = 0;

std::string gWorkingFile;
bool gConvertDoc = false;
int gListHandle = 0;
std::string gListRest;
std::string gStorePath;
int gStoreHandle = 0;
int gListFieldCount = 0;
std::vector<std::string> gShownFields;

namespace {

constexpr double kCopyRetrySeconds = 5.0;
constexpr double kSaveRedrawSeconds = 0.25;

FileCopier gCopier;

void CopyFile(const std::string& source, const std::string& target) {
    if (gCopier) {
        gCopier(source, target);
    } else {
        rt::FileCopy(source, target);
    }
}

void NotAList(const std::string& path) {
    forms::MsgBox(GetResStringAround(1601, path, 1602), forms::vbExclamation);
}

RtfProgress PageProgress(AddressDataPage& page) {
    return [&page](double fraction, bool final) {
        ShowProgress(page.picStatus, static_cast<float>(fraction), final);
    };
}

void CloseWorkingFile() {
    if (gListHandle != 0 && rt::FileIsOpen(gListHandle)) rt::FileClose(gListHandle);
    gListHandle = 0;
}

// The attributes of an existing file; -1 when there is none.
int AttributesOf(const std::string& path) {
    try {
        return rt::GetAttr(path);
    } catch (const rt::RtError&) {
        return -1;
    }
}

// The blank list template, cleaned in a temporary copy, copied to path.
bool CreateFromTemplate(const std::string& path) {
    const std::string blank = GetSampleDocPath();
    if (!rtfIsTable(blank)) {
        forms::MsgBox(GetResStringAround(1609, blank, 1634), forms::vbExclamation);
        ShutDownWizard();
    }
    const std::string copy = rtfTempFileName();
    if (copy.empty()) return false;
    const bool made = AB_FileCopy(blank, copy) && rtfCleanTemplate(copy) && AB_FileCopy(copy, path);
    rtfTempFileDelete(copy);
    return made;
}

}  // namespace

bool AB_OpenDataFile(const std::string& path, AddressDataPage& page) {
    if (FileExists(path, false)) {
        const std::string extension = LowerExtension(path);
        const bool isList = (extension == ".rtf" || extension == ".doc") && rtfIsTable(path);
        if (extension == ".rtf" && !isList) {
            NotAList(path);
            return false;
        }
        if (extension == ".doc" && !isList) {
            if (!AB_ReadDocFields(path, page)) return false;
            gWorkingFile.clear();
            gConvertDoc = true;
            gIsRtfList = false;
            return true;
        }
        if (!isList) return true;
    } else if (!CreateFromTemplate(path)) {
        return false;
    }
    gWorkingFile = path;
    gConvertDoc = false;
    gIsRtfList = true;
    return true;
}

std::string AB_ConvertToRtf(const std::string& file) {
    gWorkingFile = rtfTempFileName();
    if (gWorkingFile.empty() || !dispConvertFile(file, gWorkingFile, 6)) return "";
    return gWorkingFile;
}

std::string AB_ConvertToWord(const std::string& file) {
    const std::string document = rtfTempFileName();
    if (document.empty()) return "";
    if (!dispConvertFile(file, document, 0)) {
        rtfTempFileDelete(document);
        return "";
    }
    return document;
}

bool AB_LoadDataFile(const std::string& path, bool docVarsOnly, AddressDataPage& page) {
    if (gFieldsFile == path && gFieldCount > 0) return rtfRowsRead() > 1;
    gFieldsFile = path;
    gWorkingFile = path;

    int file = rtfFileOpen(path);
    if (file == 0) return false;
    std::int64_t position = 1;
    std::string chunk = rtfFileReadBytesToBuf(file, position);
    if (chunk.empty()) {
        if (file != 0) rt::FileClose(file);
        return false;
    }
    if (file != 0) rt::FileClose(file);

    const std::string block = rtfDocVarBlock(chunk);
    std::string repaired = block;
    const bool repair = !block.empty() && rtfFixDocVarBlock(repaired);
    rtfDocVars(repaired, gDocVars, gDocVarCount);
    if (repair) {
        const std::string newHead = ReplaceAll(chunk, block, repaired);
        if (!rtfReplaceHead(path, position - 1, newHead)) return false;
    }

    if (!docVarsOnly && AB_FillRecordStore(page)) AB_FieldsFromStore();
    CloseWorkingFile();
    dbFileClose(gStoreHandle);

    if (rtfRowsRead() > 1) return true;
    if (!gStorePath.empty()) rtfTempFileDelete(gStorePath);
    return false;
}

bool AB_FillRecordStore(AddressDataPage& page) {
    gListHandle = rtfFileOpen(gWorkingFile);
    if (gListHandle == 0) return false;
    const RtfProgress progress = PageProgress(page);
    gListRest = rtfReadChunk(gListHandle, true, progress);
    if (gListRest.empty()) {
        CloseWorkingFile();
        return false;
    }
    gStorePath = rtfTempFileName();
    gStoreHandle = gStorePath.empty() ? 0 : dbFileOpen(gStorePath);
    if (gStoreHandle == 0) {
        CloseWorkingFile();
        return false;
    }
    // A working file without a table row leaves no store to read from.
    if (!rtfReadHeader(gListHandle, gListRest, gStoreHandle, progress)) {
        CloseWorkingFile();
        dbFileClose(gStoreHandle);
        rtfTempFileDelete(gStorePath);
        gStorePath.clear();
        return false;
    }
    gListFieldCount = rtfFieldCount();
    gShownFields.assign(static_cast<std::size_t>(std::max(gListFieldCount, 0)), std::string());
    return true;
}

void AB_FieldsFromStore() {
    gFieldCount = gListFieldCount;
    gFields.assign(static_cast<std::size_t>(std::max(gFieldCount, 0)), FieldPair{});
    std::vector<std::string> names;
    dbRecGet(gStoreHandle, 0, names);
    std::vector<std::string> values;
    if (rtfRowsRead() >= 2) dbRecGet(gStoreHandle, 1, values);
    for (std::size_t i = 0; i < gFields.size(); ++i) {
        if (i < names.size()) gFields[i].Name = MergeFieldName(names[i]);
        if (i < values.size()) gFields[i].Value = values[i];
    }
}

bool AB_SaveDataFile(AddressDataPage& page) {
    if (!dbChanged()) return true;
    forms::SetMousePointer(forms::vbHourglass);
    page.picStatus.SetVisible(true);
    ShowProgress(page.picStatus, 0, true);
    double drawn = sys::MonotonicSeconds();
    const auto progress = [&](int record, int records) {
        if (sys::MonotonicSeconds() - drawn <= kSaveRedrawSeconds) return;
        ShowProgress(page.picStatus, static_cast<float>(record) / static_cast<float>(records), false);
        drawn = sys::MonotonicSeconds();
    };
    const std::string temp = rtfTempFileName();
    const bool saved = !temp.empty() && rtfWriteList(gWorkingFile, temp, gStoreHandle, progress) &&
                       AB_FileCopy(temp, gWorkingFile);
    if (!temp.empty()) rtfTempFileDelete(temp);
    if (saved) ShowProgress(page.picStatus, 1, true);
    page.picStatus.SetVisible(false);
    forms::SetMousePointer(forms::vbDefault);
    return saved;
}

bool AB_FileCopy(const std::string& source, const std::string& target) {
    const int attributes = AttributesOf(target);
    const bool readOnly = attributes >= 0 && (attributes & rt::vbReadOnly) != 0;
    if (readOnly) {
        try {
            rt::SetAttr(target, attributes & ~rt::vbReadOnly);
        } catch (const rt::RtError&) {
        }
    }
    const double start = sys::MonotonicSeconds();
    int error = 0;
    do {
        sys::DoEvents();
        error = 0;
        try {
            CopyFile(source, target);
        } catch (const rt::RtError& e) {
            error = e.number;
        }
    } while (error != 0 && sys::MonotonicSeconds() - start <= kCopyRetrySeconds);
    if (readOnly) {
        try {
            rt::SetAttr(target, attributes);
        } catch (const rt::RtError&) {
        }
    }
    if (error == 0) return true;
    ShowError(error, "AB_FileCopy\r\nFrom: " + source + "\r\nTo: " + target, false);
    return false;
}

bool AB_ReadDocFields(const std::string& path, AddressDataPage& page) {
    if (gFieldsFile == path && gFieldCount > 0) return true;
    SetWordFileName(path);
    std::vector<std::string> names;
    const int result = ReadWordTableFields(names, 0, 0, page.DwStorage1);
    gFieldsFile.clear();
    if (result == 0) {
        gFieldsFile = path;
        gFieldCount = WordFieldCount();
        gFields.assign(static_cast<std::size_t>(std::max(gFieldCount, 0)), FieldPair{});
        for (std::size_t i = 0; i < gFields.size() && i < names.size(); ++i) {
            gFields[i].Name = MergeFieldName(names[i]);
        }
        return true;
    }
    if (result == 1 || result == 6) return true;
    NotAList(path);
    return false;
}

bool AB_HasFieldFormat() {
    const int count = std::min<int>(gDocVarCount, static_cast<int>(gDocVars.size()));
    return std::any_of(gDocVars.begin(), gDocVars.begin() + std::max(count, 0),
                       [](const FieldPair& v) { return v.Name == "FieldFormat$"; });
}

std::string AB_GetFieldFormat() {
    const int format = gLayout.DataFormat;
    std::size_t pick = 0;
    if (format >= 10) {
        const char digit = std::to_string(format)[0];
        if (digit < '1' || digit > '3') return "";
        pick = static_cast<std::size_t>(digit - '0');
    }
    const int count = std::min<int>(gDocVarCount, static_cast<int>(gDocVars.size()));
    if (static_cast<int>(pick) < count) return gDocVars[pick].Value;
    return count > 0 ? gDocVars[0].Value : "";
}

void SetAddressBookCopier(FileCopier copier) { gCopier = std::move(copier); }

void ResetAddressBookState() {
    gDataFile.clear();
    gIsRtfList = false;
    gDocVars.clear();
    gDocVarCount = 0;
    gWorkingFile.clear();
    gConvertDoc = false;
    gListHandle = 0;
    gListRest.clear();
    gStorePath.clear();
    gStoreHandle = 0;
    gListFieldCount = 0;
    gShownFields.clear();
    gCopier = nullptr;
}

}  // namespace kelto
