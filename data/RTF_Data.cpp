#include "data/RTF_Data.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/locale.h"

namespace kelto {
namespace {

// ---- module state: the open list and its record store ----
int gListFieldCount = 0;               // fields of every record
int gRowsRead = 0;                     // the record count the pages use
std::vector<std::int64_t> gPositions;  // record number -> 1-based byte position, 0 = none
std::vector<std::string> gCells;       // the row being decoded
std::int64_t gReadPos = 1;             // next chunk of the list file being read
bool gLoading = false;
bool gChanged = false;

// ---- temporary files made by rtfTempFileName ----
std::vector<std::string> gTempFiles;
int gTempHook = 0;

const char kHex[] = "0123456789abcdef";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendHexEscape(std::string& out, unsigned char c) {
    out += "\\'";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A character at p is escaped when an odd number of backslashes stands right before it.
bool IsEscaped(std::string_view text, std::size_t p) {
    std::size_t n = 0;
    while (n < p && text[p - 1 - n] == '\\') ++n;
    return n % 2 == 1;
}

// The first unescaped occurrence of s (which begins with "{" or "\") at or after from.
std::size_t FindUnescaped(std::string_view text, std::string_view s, std::size_t from = 0) {
    for (std::size_t p = text.find(s, from); p != std::string_view::npos; p = text.find(s, p + 1)) {
        if (!IsEscaped(text, p)) return p;
    }
    return std::string_view::npos;
}

// The closing brace of the group that opens at p; escaped braces are text. npos when the
// group does not close.
std::size_t GroupEnd(std::string_view text, std::size_t p) {
    int depth = 0;
    for (std::size_t k = p; k < text.size(); ++k) {
        char c = text[k];
        if (c == '\\') {
            ++k;  // the escaped character (or the first letter of a word) is no brace
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) return k;
        }
    }
    return std::string_view::npos;
}

bool IsDoubleByteCodePage() {
    int acp = sys::GetACP();
    return acp >= 900 && acp <= 999;
}

void MessageNotAList() { forms::MsgBox(GetResString(1615), forms::vbOKOnly | forms::vbExclamation); }

// The record text of a field array: each field (without character 1) followed by Chr(1).
std::string RecordText(const std::vector<std::string>& fields) {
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
    if (!ValidRecNo(recNo) || gPositions[recNo] <= 0) return false;
    std::int64_t pos = gPositions[recNo];
    std::int64_t length = rt::Lof(store);
    if (pos + 3 > length) return false;
    std::int32_t l = LengthOf(rt::GetBytes(store, pos, 4));
    if (l < 0 || pos + 4 + l - 1 > length) return false;
    text = rt::GetBytes(store, pos + 4, static_cast<std::size_t>(l));
    return true;
}

// Reads the head from byte 1 through next(): until "\row" is in the text, the limit is
// passed or the file ends.
template <typename Next>
std::string ReadHead(Next next) {
    std::string text;
    for (;;) {
        std::string chunk = next();
        if (chunk.empty()) break;
        text += chunk;
        if (rtfFindWord(text, "\\row") != std::string::npos || text.size() >= kRtfHeadLimit) break;
    }
    return text;
}

// One chunk at position without error reports; "" at the end. Character 0 is dropped.
std::string RawChunk(int fileNo, std::int64_t& position) {
    for (;;) {
        std::int64_t left = rt::Lof(fileNo) - position + 1;
        if (left <= 0) return "";
        auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, kRtfChunkSize));
        std::string s = rt::GetBytes(fileNo, position, n);
        position += static_cast<std::int64_t>(n);
        s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
        if (!s.empty()) return s;
    }
}

void CloseQuietly(int& fileNo) {
    if (fileNo != 0) {
        try {
            rt::FileClose(fileNo);
        } catch (const rt::RtError&) {
        }
    }
    fileNo = 0;
}

}  // namespace

// ---- Temporary files ----

std::string rtfTempFileName() {
    std::string path = sys::MakeTempFile("ZRL");
    if (path.empty()) return "";
    gTempFiles.push_back(path);
    if (gTempHook == 0) {
        gTempHook = rt::AddExitHook([] {
            gTempHook = 0;  // the end of the process has taken the hook
            rtfTempFilesCleanup();
        });
    }
    return path;
}

void rtfTempFileDelete(const std::string& path) {
    if (path.empty()) return;
    bool gone = true;
    try {
        rt::Kill(path);
    } catch (const rt::RtError& e) {
        // Not found means gone; anything else (still open) leaves it for the cleanup.
        gone = e.number == 53 || e.number == 76;
    }
    if (gone) gTempFiles.erase(std::remove(gTempFiles.begin(), gTempFiles.end(), path), gTempFiles.end());
}

void rtfTempFilesCleanup() {
    bool closed = false;
    for (const std::string& path : gTempFiles) {
        try {
            rt::Kill(path);
        } catch (const rt::RtError& e) {
            if (e.number != 55 || closed) continue;
            // Still open: the process is ending, so every numbered file is closed now.
            rt::CloseAll();
            closed = true;
            try {
                rt::Kill(path);
            } catch (const rt::RtError&) {
            }
        }
    }
    gTempFiles.clear();
}

// ---- Finding control words ----

std::size_t rtfFindWord(std::string_view text, std::string_view word, std::size_t from) {
    for (std::size_t p = text.find(word, from); p != std::string_view::npos; p = text.find(word, p + 1)) {
        if (IsEscaped(text, p)) continue;
        std::size_t after = p + word.size();
        if (IsLetter(word.back()) && after < text.size() && IsLetter(text[after])) continue;
        return p;
    }
    return std::string_view::npos;
}

int rtfCountWord(std::string_view text, std::string_view word) {
    int n = 0;
    for (std::size_t p = rtfFindWord(text, word); p != std::string_view::npos;
         p = rtfFindWord(text, word, p + 1))
        ++n;
    return n;
}

// ---- Reading list files ----

int rtfFileOpen(const std::string& sFile) {
    int fileNo = 0;
    try {
        fileNo = rt::FreeFile();
        rt::FileOpen(fileNo, sFile, rt::OpenMode::Binary, 128, rt::OpenAccess::Read);
    } catch (const rt::RtError& e) {
        ShowError(e.number, "rtfFileOpen sFile$=" + sFile, false);
        return 0;
    }
    return fileNo;
}

std::string rtfFileReadBytesToBuf(int& fileNo, std::int64_t& position) {
    if (fileNo == 0) return "";
    std::string chunk;
    try {
        chunk = RawChunk(fileNo, position);
    } catch (const rt::RtError& e) {
        CloseQuietly(fileNo);
        ShowError(e.number, "rtfFileReadBytesToBuf", true);
        return "";
    }
    if (chunk.empty()) CloseQuietly(fileNo);
    return chunk;
}

std::string rtfReadChunk(int& fileNo, bool bCheckRtf, const RtfProgress& progress) {
    if (fileNo == 0) return "";
    std::int64_t length = 0;
    try {
        if (bCheckRtf) {
            gReadPos = 1;
            if (rt::GetBytes(fileNo, 1, 5) != "{\\rtf") {
                forms::MsgBox(GetResString(1615), forms::vbOKOnly);
                return "";
            }
        }
        length = rt::Lof(fileNo);
    } catch (const rt::RtError& e) {
        // The file is of no further use; closing it ends the readers' loops.
        CloseQuietly(fileNo);
        ShowError(e.number, "rtfReadChunk", false);
        return "";
    }
    if (progress)
        progress(length > 0 ? static_cast<double>(gReadPos) / static_cast<double>(length) : 0.0, false);
    return rtfFileReadBytesToBuf(fileNo, gReadPos);
}

std::string rtfReadHeadText(int& fileNo) {
    gReadPos = 1;
    return ReadHead([&] { return rtfFileReadBytesToBuf(fileNo, gReadPos); });
}

bool rtfIsTable(const std::string& path) {
    int fileNo = 0;
    bool table = false;
    try {
        fileNo = rt::FreeFile();
        rt::FileOpen(fileNo, path, rt::OpenMode::Binary, 128, rt::OpenAccess::Read);
        if (rt::GetBytes(fileNo, 1, 5) == "{\\rtf") {
            std::int64_t position = 1;
            std::string head = ReadHead([&] { return RawChunk(fileNo, position); });
            table = rtfFindWord(head, "\\trowd") != std::string::npos;
        }
    } catch (const rt::RtError&) {
        table = false;
    }
    CloseQuietly(fileNo);
    return table;
}

bool rtfReadHeader(int& fileNo, std::string& text, int store, const RtfProgress& progress) {
    gLoading = true;
    // The field-name row may end beyond the first chunk when the header is long.
    while (rtfFindWord(text, "\\row") == std::string::npos) {
        std::string chunk = text.size() < kRtfHeadLimit ? rtfReadChunk(fileNo, false, progress) : "";
        if (chunk.empty()) {
            MessageNotAList();
            text.clear();
            gLoading = false;
            return false;
        }
        text += chunk;
    }
    int rows = rtfCountWord(text, "\\row");
    std::size_t start = rtfFindWord(text, "\\trowd");
    std::size_t end = rtfFindWord(text, "\\row");
    int fields = start < end ? rtfCountWord(std::string_view(text).substr(start, end - start), "\\cell ") : 0;
    if (fields == 0) {
        MessageNotAList();
        text.clear();
        gLoading = false;
        return false;
    }
    text.erase(0, start + 6);
    end = rtfFindWord(text, "\\row");
    std::string row = text.substr(0, end);
    text.erase(0, end + 4);

    gListFieldCount = fields;
    gCells.assign(static_cast<std::size_t>(fields), std::string());
    gPositions.assign(static_cast<std::size_t>(rows), 0);
    gRowsRead = 0;
    rtfParseRow(row, 0, store);
    if (rows > 1) {
        end = rtfFindWord(text, "\\row");
        rtfParseRow(text.substr(0, end), 1, store);
        text.erase(0, end + 4);
    }
    gRowsRead = rows;
    return true;
}

void rtfReadRows(int& fileNo, std::string& text, int store, const RtfProgress& progress) {
    int r = 2;
    // Text used up at a chunk's end is not the end of the list while the file is open.
    while (!text.empty() || fileNo != 0) {
        std::size_t end = rtfFindWord(text, "\\row");
        if (end != std::string::npos) {
            rtfParseRow(text.substr(0, end), r, store);
            text.erase(0, end + 4);
            ++r;
        } else {
            std::string chunk = rtfReadChunk(fileNo, false, progress);
            if (!chunk.empty()) {
                text += chunk;
                int more = rtfCountWord(text, "\\row");
                gPositions.resize(gPositions.size() + static_cast<std::size_t>(more), 0);
            } else {
                text.clear();
            }
        }
        gRowsRead = r - 1;
        sys::DoEvents();
    }
    gLoading = false;
    gRowsRead = static_cast<int>(gPositions.size());
}

void rtfParseRow(const std::string& rowRTF, int recNo, int store) {
    gCells.assign(static_cast<std::size_t>(gListFieldCount), std::string());
    std::size_t i = 0;
    auto add = [&](std::string_view s) {
        if (i < gCells.size()) gCells[i] += s;
    };
    bool inWord = true;  // the row starts after a control word; its delimiter is dropped
    std::string word;
    const std::size_t n = rowRTF.size();
    for (std::size_t k = 0; k < n; ++k) {
        char c = rowRTF[k];
        if (inWord && word.empty()) {
            // The start of the row: blanks, braces and line ends before the first text.
            if (c == ' ' || c == '{' || c == '}' || c == '\r' || c == '\n') continue;
            if (c != '\\') inWord = false;
        }
        if (inWord) {
            if (c == '\r' || c == '\n') continue;
            if (word == "\\") {
                if (c == '\'') {
                    // "\'hh": one byte; a double-byte character is simply its two escapes.
                    int hi = k + 1 < n ? HexDigit(rowRTF[k + 1]) : -1;
                    int lo = k + 2 < n ? HexDigit(rowRTF[k + 2]) : -1;
                    if (hi >= 0 && lo >= 0) {
                        int value = hi * 16 + lo;
                        add(std::string(1, static_cast<char>(value)));
                        if (gDebug) {
                            std::string cell = i < gCells.size() ? gCells[i] : "";
                            forms::MsgBox("Hex: " + rowRTF.substr(k + 1, 2) + "; Val: " + std::to_string(value) +
                                              "; Chr$: " + std::string(1, static_cast<char>(value)) +
                                              "; CByte: " + std::to_string(value) + "\r\nField: " + cell,
                                          forms::vbOKOnly);
                        }
                    }
                    k += std::min<std::size_t>(2, n - 1 - k);
                    word.clear();
                    inWord = false;
                    continue;
                }
                if (c == '\\' || c == '{' || c == '}') {
                    add(std::string(1, c));  // an escaped backslash or brace
                    word.clear();
                    inWord = false;
                    continue;
                }
            }
            if (c == '\\') {
                word = "\\";  // a new word begins; the one before has no effect
                continue;
            }
            if (c == ' ' || c == '{' || c == '}') {
                if (word == "\\par") {
                    add("\r\n");
                } else if (word == "\\cell") {
                    ++i;
                } else if (word == "\\tab") {
                    add("\t");
                }
                word.clear();
                inWord = false;
                continue;
            }
            word += c;
            continue;
        }
        if (c == '\r' || c == '\n' || c == '{' || c == '}') continue;
        if (c == '\\') {
            inWord = true;
            word = "\\";
            continue;
        }
        // Plain text: take the run up to the next special character at once.
        std::size_t e = k;
        while (e < n && rowRTF[e] != '\\' && rowRTF[e] != '{' && rowRTF[e] != '}' && rowRTF[e] != '\r' &&
               rowRTF[e] != '\n')
            ++e;
        add(std::string_view(rowRTF).substr(k, e - k));
        k = e - 1;
    }
    dbRecAdd(store, recNo, gCells);
}

int rtfFieldCount() { return gListFieldCount; }
int rtfRowsRead() { return gRowsRead; }
int rtfRows() { return static_cast<int>(gPositions.size()); }
bool rtfLoading() { return gLoading; }

// ---- Document variables ----

std::string rtfDocVarBlock(const std::string& text) {
    std::size_t start = FindUnescaped(text, "{\\*\\docvar");
    if (start == std::string::npos) return "";
    std::size_t last = start;
    for (std::size_t p = start; p != std::string::npos; p = FindUnescaped(text, "{\\*\\docvar", p + 1))
        last = p;
    std::size_t end = GroupEnd(text, last);
    if (end == std::string::npos) return "";
    return text.substr(start, end - start + 1);
}

bool rtfFixDocVarBlock(std::string& block) {
    bool changed = false;
    while (block.find("\\'5c") != std::string::npos) {
        block = ReplaceAll(block, "\\'5c", "\\");
        changed = true;
    }
    return changed;
}

void rtfDocVars(const std::string& block, std::vector<FieldPair>& list, int& count) {
    list.clear();
    for (std::size_t p = FindUnescaped(block, "{\\*\\docvar"); p != std::string::npos;
         p = FindUnescaped(block, "{\\*\\docvar", p + 1)) {
        std::size_t end = GroupEnd(block, p);
        if (end == std::string::npos) end = block.size();
        std::string_view group = std::string_view(block).substr(0, end);
        std::size_t g1 = FindUnescaped(group, "{", p + 1);
        std::size_t e1 = g1 == std::string::npos ? std::string::npos : GroupEnd(group, g1);
        if (e1 == std::string::npos) continue;
        FieldPair var;
        var.Name = rtfDecodeEscapes(group.substr(g1 + 1, e1 - g1 - 1));
        std::size_t g2 = FindUnescaped(group, "{", e1 + 1);
        std::size_t e2 = g2 == std::string::npos ? std::string::npos : GroupEnd(group, g2);
        if (e2 != std::string::npos) var.Value = rtfDecodeEscapes(group.substr(g2 + 1, e2 - g2 - 1));
        list.push_back(std::move(var));
    }
    count = static_cast<int>(list.size());
}

// ---- Blank templates ----

bool rtfRemoveGroup(std::string& text, const std::string& start) {
    std::size_t p = FindUnescaped(text, start);
    if (p == std::string::npos) return false;
    std::size_t end = GroupEnd(text, p);
    if (end == std::string::npos) return false;  // an unclosed group is left alone
    text.erase(p, end - p + 1);
    return true;
}

bool rtfReplaceHead(const std::string& path, std::int64_t headBytes, const std::string& newHead) {
    std::string temp = rtfTempFileName();
    if (temp.empty()) {
        ShowError(75, "rtfReplaceHead sFile$=" + path, false);
        return false;
    }
    int in = 0, out = 0;
    bool done = false;
    try {
        in = rt::FreeFile();
        rt::FileOpen(in, path, rt::OpenMode::Binary, 128, rt::OpenAccess::Read);
        out = rt::FreeFile();
        rt::FileOpen(out, temp, rt::OpenMode::Binary, 128, rt::OpenAccess::Write);
        rt::PutBytes(out, 1, newHead);
        std::int64_t length = rt::Lof(in);
        std::int64_t at = headBytes + 1;
        while (at <= length) {
            auto n = static_cast<std::size_t>(std::min<std::int64_t>(length - at + 1, 64 * 1024));
            rt::PutBytes(out, 0, rt::GetBytes(in, at, n));
            at += static_cast<std::int64_t>(n);
        }
        CloseQuietly(in);
        CloseQuietly(out);
        int attributes = rt::GetAttr(path);
        if (attributes & rt::vbReadOnly) rt::SetAttr(path, attributes & ~rt::vbReadOnly);
        try {
            rt::FileCopy(temp, path);
        } catch (const rt::RtError&) {
            if (attributes & rt::vbReadOnly) rt::SetAttr(path, attributes);
            throw;
        }
        if (attributes & rt::vbReadOnly) rt::SetAttr(path, attributes);
        done = true;
    } catch (const rt::RtError& e) {
        CloseQuietly(in);
        CloseQuietly(out);
        ShowError(e.number, "rtfReplaceHead sFile$=" + path, false);
    }
    rtfTempFileDelete(temp);
    return done;
}

bool rtfCleanTemplate(const std::string& path) {
    int fileNo = rtfFileOpen(path);
    if (fileNo == 0) return false;
    std::string head = rtfReadHeadText(fileNo);
    std::int64_t headBytes = gReadPos - 1;
    CloseQuietly(fileNo);
    if (head.empty()) {
        forms::MsgBox(GetResStringAround(1609, path, 1634), forms::vbOKOnly | forms::vbExclamation);
        ShutDownWizard();
    }
    bool changed = rtfRemoveGroup(head, "{\\info");
    for (int k = 1; k <= 9; ++k) {
        if (rtfRemoveGroup(head, "{\\*\\pnseclvl" + std::to_string(k))) changed = true;
    }
    std::string block = rtfDocVarBlock(head);
    if (!block.empty()) {
        std::string fixed = block;
        if (rtfFixDocVarBlock(fixed)) {
            head = ReplaceAll(head, block, fixed);
            changed = true;
        }
    }
    if (!changed) return true;
    return rtfReplaceHead(path, headBytes, head);
}

// ---- Writing list files ----

std::string rtfEscapeText(std::string_view text, std::string_view lineBreak) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    bool trail = false;  // the byte after a lead byte of a double-byte character
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (trail) {
            AppendHexEscape(out, c);
            trail = false;
            continue;
        }
        switch (c) {
            case '\\':
            case '{':
            case '}':
                out += '\\';
                out += static_cast<char>(c);
                break;
            case '\t':
                out += "\\tab ";
                break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                out += lineBreak;
                break;
            case '\n':
                out += lineBreak;
                break;
            case 0:
            case 1:
                break;
            default:
                if (c < 0x20 || c >= 0x80) {
                    AppendHexEscape(out, c);
                    trail = c >= 0x80 && sys::IsDBCSLeadByte(c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

std::string rtfDecodeEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= text.size()) {
            out += c;  // a backslash at the end escapes nothing: kept as it stands
            break;
        }
        char next = text[i + 1];
        if (next == '\'') {
            int hi = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            int lo = i + 3 < text.size() ? HexDigit(text[i + 3]) : -1;
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 3;
            } else {
                out += "\\'";  // not an escape: kept as it stands
                i += 1;
            }
            continue;
        }
        out += next;
        i += 1;
    }
    return out;
}

std::string rtfEscapeField(const std::string& text) { return rtfEscapeText(text, "\\par "); }

void rtfSetDefLangFE(std::string& head) {
    if (IsDoubleByteCodePage()) return;
    std::string locale = RegGetString(sys::HKEY_CURRENT_USER, "Control Panel\\International", "Locale");
    if (locale.empty()) return;
    std::size_t p = head.find("\\deflangfe");
    if (p == std::string::npos) return;
    auto language =
        static_cast<int>(static_cast<std::int16_t>(static_cast<long long>(rt::Val("&H" + locale)) & 0xFFFF));
    std::size_t start = p + 10;
    std::size_t end = start;
    if (end < head.size() && head[end] == '-') ++end;
    while (end < head.size() && end - start < 5 && head[end] >= '0' && head[end] <= '9') ++end;
    int old = static_cast<int>(rt::Val(head.substr(start, end - start)));
    if (old != language) head.replace(start, end - start, std::to_string(language));
}

void rtfParseFontEntry(const std::string& entry, int& number, int& charset) {
    std::size_t f = entry.find("\\f");
    if (f != std::string::npos) number = static_cast<int>(rt::Val(entry.substr(f + 2)));
    std::size_t cs = entry.find("\\fcharset");
    if (cs != std::string::npos) charset = static_cast<int>(rt::Val(entry.substr(cs + 9)));
}

std::string rtfKeyboardFont(const std::string& head) {
    if (IsDoubleByteCodePage()) return "";
    int keyboard = KeyboardCharset();
    std::string h;
    h.reserve(head.size());
    for (char c : head) {
        if (c != '\r' && c != '\n') h += c;
    }
    std::size_t p = h.find("{\\fonttbl");
    if (p == std::string::npos) return "";
    h.erase(0, p + 9);
    std::size_t e = h.find(";}}");
    if (e != std::string::npos) h.resize(e);
    int number = 0, charset = 0;
    std::size_t at = 0;
    for (;;) {
        std::size_t cut = h.find(";}", at);
        std::string entry = h.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
        rtfParseFontEntry(entry, number, charset);
        if (charset == keyboard) return "\\f" + std::to_string(number);
        if (cut == std::string::npos) break;
        at = cut + 2;
    }
    return "";
}

std::string rtfListHead(const std::string& headText) {
    std::size_t end = rtfFindWord(headText, "\\row");
    if (end == std::string::npos) return "";
    std::string head = headText.substr(0, end) + "\\row }";
    rtfSetDefLangFE(head);
    return head;
}

std::string rtfListRow(const std::vector<std::string>& fields, const std::string& font) {
    std::string row = "\\pard \\nowidctlpar\\intbl\\adjustright " + font + "{\\cgrid0 ";
    for (const std::string& f : fields) {
        row += rtfEscapeField(f);
        row += "\\cell ";
    }
    row += "}\\pard \\nowidctlpar\\widctlpar\\intbl\\adjustright {\\cgrid0 \\row }";
    return row;
}

std::string rtfListEnd() { return "\\pard \\nowidctlpar\\widctlpar\\adjustright {\\par }}"; }

bool rtfWriteList(const std::string& source, const std::string& target, int store,
                  const std::function<void(int record, int records)>& progress) {
    // While the list is still being read its later rows are not in the store yet: a list
    // written now would lose them.
    if (gLoading) {
        ShowError(63, "rtfWriteList (list still loading) sFile$=" + source, false);
        return false;
    }
    int in = rtfFileOpen(source);
    if (in == 0) return false;
    std::int64_t position = 1;
    std::string headText;
    try {
        headText = ReadHead([&] { return RawChunk(in, position); });
    } catch (const rt::RtError& e) {
        CloseQuietly(in);
        ShowError(e.number, "rtfWriteList sFile$=" + source, false);
        return false;
    }
    CloseQuietly(in);
    std::string head = rtfListHead(headText);
    if (head.empty()) {
        MessageNotAList();
        return false;
    }
    std::string font = rtfKeyboardFont(head);

    int out = 0;
    try {
        out = rt::FreeFile();
        rt::FileOpen(out, target, rt::OpenMode::Output);
        std::string buffer = head + "\r\n";
        int records = gRowsRead - 1;
        std::vector<std::string> fields;
        for (int r = 1; r <= records; ++r) {
            // A record the store cannot give back fails the write rather than vanish from the list.
            if (!dbRecGet(store, r, fields)) rt::Raise(63);
            buffer += rtfListRow(fields, font);
            buffer += "\r\n";
            if (buffer.size() >= 64 * 1024) {
                rt::PrintText(out, buffer);
                buffer.clear();
            }
            if (progress) progress(r, records);
        }
        buffer += rtfListEnd();
        buffer += "\r\n";
        rt::PrintText(out, buffer);
        rt::FileClose(out);
    } catch (const rt::RtError& e) {
        CloseQuietly(out);
        ShowError(e.number, "rtfWriteList sFile$=" + target, false);
        return false;
    }
    return true;
}

// ---- Record store ----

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
        std::int64_t pos = rt::Lof(store) + 1;
        rt::PutBytes(store, pos, LengthBytes(static_cast<std::int32_t>(text.size())) + text);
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
    if (!gLoading) gChanged = true;
    return true;
}

bool dbRecPut(int store, int recNo, const std::vector<std::string>& fields) {
    if (!ValidRecNo(recNo) || gPositions[recNo] <= 0) return false;
    try {
        std::int64_t pos = gPositions[recNo];
        std::int64_t length = rt::Lof(store);
        std::int64_t old = pos + 3 <= length ? LengthOf(rt::GetBytes(store, pos, 4)) : -1;
        // A stored length that runs past the file is damage: rewriting in place would
        // overwrite the records after it, so the record moves to the end.
        if (old < 0 || pos + 4 + old - 1 > length) old = -1;
        std::string text = RecordText(fields);
        if (static_cast<std::int64_t>(text.size()) > old) pos = length + 1;
        rt::PutBytes(store, pos, LengthBytes(static_cast<std::int32_t>(text.size())) + text);
        gPositions[recNo] = pos;
    } catch (const rt::RtError& e) {
        ShowError(e.number, "dbRecPut", false);
        return false;
    }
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
    std::size_t n = gListFieldCount > 0 ? static_cast<std::size_t>(gListFieldCount) : pieces.size();
    pieces.resize(n);
    fields = std::move(pieces);
    return ok;
}

bool dbRecGet(int recNo, std::vector<std::string>& fields, int store) {
    return dbRecGet(store, recNo, fields);
}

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
    for (int k = std::max(lastHit + 1, 1); k < rows; ++k) {
        std::string record;
        try {
            if (!ReadRecordText(store, k, record)) continue;
        } catch (const rt::RtError&) {
            continue;
        }
        record = rt::LCase(record);
        if (record.find(text) == std::string::npos) continue;
        if (field <= 0) return k;
        std::string piece;
        for (int f = 0; f < field; ++f) piece = CutToken(record, "\1");
        if (piece.find(text) != std::string::npos) return k;
    }
    return 0;
}

bool dbChanged() { return gChanged; }

std::int64_t dbRecPosition(int recNo) { return ValidRecNo(recNo) ? gPositions[recNo] : 0; }

void ResetRtfDataState() {
    gListFieldCount = 0;
    gRowsRead = 0;
    gPositions.clear();
    gCells.clear();
    gReadPos = 1;
    gLoading = false;
    gChanged = false;
    rtfTempFilesCleanup();
    if (gTempHook != 0) rt::RemoveExitHook(gTempHook);
    gTempHook = 0;
}

}  // namespace kelto
