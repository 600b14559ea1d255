// The record store: length-prefixed records appended to a temporary file, and the position
// list that numbers them.
#include "data/RTF_RecordStore.h"

#include <algorithm>

#include "data/RTF_Data_Internal.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace kelto {

using namespace listdata;

namespace {

// The record text of a field array: each field (without character 1) followed by Chr(1).
std::string RecordText(const std::vector<std::string>& fields) {
    // Records are cut or padded to gListFieldCount fields when that is set, and keep every given
    // field only when it is not. For example, with 3 fields, {"a","b"} gives "a\1b\1\1".
    std::size_t n = gListFieldCount > 0 ? static_cast<std::size_t>(gListFieldCount) : fields.size();
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        if (i < fields.size()) {
            for (char c : fields[i]) {
                if (c != '\1') text += c;
            }
        }
        text += '\1';
    }
    return text;
}

// The length is stored in four bytes, least significant first: 300 (0x12C) becomes 0x2C, 0x01, 0,
// 0. LengthOf reads the bytes back the same way, so a stored value above 2^31 - 1 comes back
// negative.
std::string LengthBytes(std::int32_t length) {
    auto u = static_cast<std::uint32_t>(length);
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return b;
}

std::int32_t LengthOf(const std::string& b) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

bool ValidRecNo(int recNo) { return recNo >= 0 && recNo < static_cast<int>(gPositions.size()); }

// The stored text of a record; false when the record has no place or a broken length.
bool ReadRecordText(int store, int recNo, std::string& text) {
    text.clear();
    // A position of 0 or less marks a record number that has no stored text.
    if (!ValidRecNo(recNo) || gPositions[recNo] <= 0) return false;
    std::int64_t pos = gPositions[recNo];
    std::int64_t length = rt::Lof(store);
    // Positions are 1-based, so the file's last byte is at Lof. The four length bytes at pos to
    // pos + 3 must lie inside the file.
    if (pos + 3 > length) return false;
    std::int32_t l = LengthOf(rt::GetBytes(store, pos, 4));
    // The text runs from pos + 4 to pos + 3 + l and must end inside the file. For example, pos 1
    // with l 10 needs a file of at least 14 bytes.
    if (l < 0 || pos + 4 + l - 1 > length) return false;
    text = rt::GetBytes(store, pos + 4, static_cast<std::size_t>(l));
    return true;
}

}  // namespace

int dbFileOpen(const std::string& sFile) {
    gChanged = false;
    int fileNo = 0;
    try {
        fileNo = rt::FreeFile();
        rt::FileOpen(fileNo, sFile, rt::OpenMode::Binary, 128, rt::OpenAccess::ReadWrite);
    } catch (const rt::RtError& e) {
        ShowError(e.number, "dbFileOpen sFile$=" + sFile, false);
        return 0;
    }
    return fileNo;
}

void dbFileClose(int& fileNo) { CloseQuietly(fileNo); }

// Only the in-memory description is reset. Bytes already in the store file stay there, but no
// record number reaches them any more.
void dbStoreInit(int fieldCount) {
    gListFieldCount = fieldCount;
    gCells.assign(static_cast<std::size_t>(std::max(fieldCount, 0)), std::string());
    gPositions.clear();
    gRowsRead = 0;
    gLoading = false;
    gChanged = false;
}

bool dbRecAdd(int store, int recNo, const std::vector<std::string>& fields) {
    // A new record takes the next number; a number beyond it would leave a gap.
    if (recNo < 0 || recNo > static_cast<int>(gPositions.size())) return false;
    try {
        std::string text = RecordText(fields);
        // A new text is always appended at Lof + 1, also when it replaces an existing number. The
        // bytes it replaces stay in the file without a number.
        std::int64_t pos = rt::Lof(store) + 1;
        rt::PutBytes(store, pos, LengthBytes(static_cast<std::int32_t>(text.size())) + text);
        // recNo equal to the count adds a number and keeps gRowsRead equal to the count. A lower
        // recNo only moves that record's position.
        if (recNo == static_cast<int>(gPositions.size())) {
            gPositions.push_back(pos);
            gRowsRead = static_cast<int>(gPositions.size());
        } else {
            gPositions[recNo] = pos;
        }
    } catch (const rt::RtError& e) {
        ShowError(e.number, "dbRecAdd", false);
        return false;
    }
    // While gLoading is set, an addition does not mark the list as changed.
    if (!gLoading) gChanged = true;
    return true;
}

bool dbRecPut(int store, int recNo, const std::vector<std::string>& fields) {
    if (!ValidRecNo(recNo) || gPositions[recNo] <= 0) return false;
    try {
        std::int64_t pos = gPositions[recNo];
        std::int64_t length = rt::Lof(store);
        // A value of -1 means there is no usable old length: the four length bytes do not fit in
        // the file.
        std::int64_t old = pos + 3 <= length ? LengthOf(rt::GetBytes(store, pos, 4)) : -1;
        // A stored length that runs past the file is damage: rewriting in place would
        // overwrite the records after it, so the record moves to the end.
        if (old < 0 || pos + 4 + old - 1 > length) old = -1;
        std::string text = RecordText(fields);
        // A text no longer than the old one is written over it in place, and its new length prefix
        // hides the leftover old bytes. A longer text moves to the end: an old length of 10 with
        // 12 new bytes gives Lof + 1.
        if (static_cast<std::int64_t>(text.size()) > old) pos = length + 1;
        rt::PutBytes(store, pos, LengthBytes(static_cast<std::int32_t>(text.size())) + text);
        gPositions[recNo] = pos;
    } catch (const rt::RtError& e) {
        ShowError(e.number, "dbRecPut", false);
        return false;
    }
    // Unlike dbRecAdd, every successful put marks the list as changed, even while loading.
    gChanged = true;
    return true;
}

bool dbRecGet(int store, int recNo, std::vector<std::string>& fields) {
    std::string text;
    bool ok = false;
    try {
        ok = ReadRecordText(store, recNo, text);
    } catch (const rt::RtError& e) {
        ShowError(e.number, "dbRecGet", false);
    }
    std::vector<std::string> pieces;
    if (ok) {
        while (!text.empty()) pieces.push_back(CutToken(text, "\1"));
    }
    // Even after a failure, fields gets gListFieldCount entries when that is set: extra pieces are
    // dropped and missing ones are empty.
    std::size_t n = gListFieldCount > 0 ? static_cast<std::size_t>(gListFieldCount) : pieces.size();
    pieces.resize(n);
    fields = std::move(pieces);
    return ok;
}

bool dbRecGet(int recNo, std::vector<std::string>& fields, int store) {
    return dbRecGet(store, recNo, fields);
}

// Only the number is removed: the record's bytes stay in the file, and every later record number
// moves down by one.
bool dbRecDel(int store, int recNo) {
    if (!ValidRecNo(recNo)) return false;
    gPositions.erase(gPositions.begin() + recNo);
    if (gRowsRead > 0) --gRowsRead;
    gChanged = true;
    return true;
}

int dbRecFind(int store, int field, std::string& text, int lastHit) {
    text = rt::LCase(text);
    int rows = static_cast<int>(gPositions.size());
    // The search starts after lastHit but never below record 1, so lastHit 0 starts at record 1.
    for (int k = std::max(lastHit + 1, 1); k < rows; ++k) {
        std::string record;
        try {
            if (!ReadRecordText(store, k, record)) continue;
        } catch (const rt::RtError&) {
            continue;
        }
        record = rt::LCase(record);
        // The whole record is checked first. Only a record that matches there is checked against
        // the single field.
        if (record.find(text) == std::string::npos) continue;
        if (field <= 0) return k;
        std::string piece;
        // Cutting pieces off the front leaves the 1-based field number `field` in piece. For
        // example, field 2 of "ann\1bob\1" leaves "bob".
        for (int f = 0; f < field; ++f) piece = CutToken(record, "\1");
        if (piece.find(text) != std::string::npos) return k;
    }
    return 0;
}

bool dbChanged() { return gChanged; }

std::int64_t dbRecPosition(int recNo) { return ValidRecNo(recNo) ? gPositions[recNo] : 0; }

}  // namespace kelto
