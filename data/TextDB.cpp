#include "data/TextDB.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "data/RTF_TempFiles.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/delimited.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/locale.h"

namespace kelto {

int gTdbMode = 0;
std::string gTdbSeparator;

namespace {

// The record line being read, its storage kept from record to record (up to a size: one
// huge line does not keep its memory for the rest of the file).
std::string gRecordLine;
constexpr std::size_t kKeptLineCapacity = 64 * 1024;

// The open files that tdbFileOpen found to be UTF-8 text; their lines are converted.
std::set<int> gUtf8Files;
constexpr std::size_t kJudgePiece = 64 * 1024;

// Whether the file just opened is UTF-8 text (platform/runtime/text.h); reads until the
// first byte that rules it out and leaves the file at its start.
bool IsUtf8File(int fileNo) {
    rt::Utf8Detector detector;
    bool utf8 = false;
    try {
        const std::int64_t length = rt::Lof(fileNo);
        std::int64_t at = 0;
        bool fits = true;
        while (fits && at < length) {
            const auto count = static_cast<std::size_t>(std::min<std::int64_t>(length - at, kJudgePiece));
            fits = detector.Add(rt::InputBytes(fileNo, count));
            at += static_cast<std::int64_t>(count);
        }
        utf8 = detector.IsUtf8();
        rt::SeekTo(fileNo, 1);
    } catch (const rt::RtError&) {
        // Unreadable here is unreadable for the reader as well, which finds no lines.
        return false;
    }
    return utf8;
}

// The open files that are code-page copies of UTF-16 files, with the copy's path (deleted at
// close).
std::map<int, std::string> gCopies;

// Whether the file just opened starts with a UTF-16 byte-order mark; leaves it at its start.
bool IsUtf16File(int fileNo) {
    if (rt::Lof(fileNo) < 2) return false;
    const bool utf16 = rt::HasUtf16ByteOrderMark(rt::InputBytes(fileNo, 2));
    rt::SeekTo(fileNo, 1);
    return utf16;
}

// Reopens fileNo on a temporary code-page copy of sFile's UTF-16 text, so that the reader's
// lines and positions are those of code-page text. Raises the run-time error of a failure.
void OpenCodePageCopy(int fileNo, const std::string& sFile) {
    const std::string text = rt::TextFileTo1252(rt::ReadAllBytes(sFile));
    const std::string copy = rtfTempFileName();
    if (copy.empty()) rt::Raise(75);
    try {
        rt::WriteAllBytes(copy, text);
        rt::FileClose(fileNo);
        rt::FileOpen(fileNo, copy, rt::OpenMode::Input);
    } catch (const rt::RtError&) {
        rtfTempFileDelete(copy);
        throw;
    }
    gCopies[fileNo] = copy;
}

void ForgetCopy(int fileNo) {
    const auto it = gCopies.find(fileNo);
    if (it == gCopies.end()) return;
    rtfTempFileDelete(it->second);
    gCopies.erase(it);
}

bool HasHighByte(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The next line of the file without its end, as code-page text; false at the end of the file.
bool ReadLine(int fileNo, std::string& line) {
    if (rt::Eof(fileNo)) {
        line.clear();
        return false;
    }
    const bool first = rt::Seek(fileNo) == 1;
    rt::LineInput(fileNo, line);
    if (first && line.starts_with(rt::kUtf8ByteOrderMark)) line.erase(0, rt::kUtf8ByteOrderMark.size());
    if (gUtf8Files.contains(fileNo) && HasHighByte(line)) line = rt::FromUtf8(line);
    return true;
}

void ClearValues(std::vector<FieldPair>& fields) {
    for (auto& f : fields) f.Value.clear();
}

int ReadRecordTab(const std::string& line, std::vector<FieldPair>& fields) {
    std::size_t tabs = 0;
    for (char c : line) tabs += c == '\t' ? 1 : 0;
    std::size_t c = tabs + 1;
    // A line with the wrong number of fields is no record; the values stay as they were.
    if (tabs == 0 || c != fields.size()) return 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < c; ++i) {
        std::size_t tab = line.find('\t', at);
        if (tab == std::string::npos) tab = line.size();
        fields[i].Value.assign(line, at, tab - at);
        rt::UnquoteTabField(fields[i].Value);
        at = tab + 1;
    }
    return static_cast<int>(c);
}

// Appends to v the text of line from `at` up to the next separator; `at` moves past the
// separator, and `open` tells whether one followed (the line has another piece). True when
// the piece holds a double quote.
bool AppendPiece(const std::string& line, const std::string& sep, std::size_t& at, bool& open,
                 std::string& v) {
    const std::string_view rest = std::string_view(line).substr(at);
    std::size_t length = 0;
    bool quote = false;
    if (sep.size() == 1) {
        const void* s = std::memchr(rest.data(), sep[0], rest.size());
        length = s ? static_cast<std::size_t>(static_cast<const char*>(s) - rest.data()) : rest.size();
        quote = std::memchr(rest.data(), '"', length) != nullptr;
    } else {
        length = std::min(rest.find(sep), rest.size());
        quote = rest.substr(0, length).find('"') != std::string_view::npos;
    }
    open = length < rest.size();
    v.append(rest.data(), length);
    at = open ? at + length + sep.size() : line.size();
    return quote;
}

// One record in mode 2; the first line is already read. The values are read straight into
// fields; false when a quoted field stays open past the end of the file or the bounds (the
// caller then empties the values).
bool ReadRecordList(int fileNo, std::string& line, std::vector<FieldPair>& fields) {
    const std::string& sep = gTdbSeparator;
    std::size_t at = 0;
    bool open = true;  // the line holds another piece
    std::size_t i = 0;
    for (; i < fields.size() && open; ++i) {
        std::string& v = fields[i].Value;
        v.clear();
        const bool quoted = at < line.size() && line[at] == '"';
        if (quoted) ++at;  // the opening quote
        const bool quotes = AppendPiece(line, sep, at, open, v);
        if (quoted) {
            int lines = 0;
            while (!rt::ClosesQuote(v)) {
                if (open) {
                    v += sep;
                } else {
                    if (++lines > kTdbMaxQuotedLines || !ReadLine(fileNo, line)) return false;
                    at = 0;
                    v += "\r\n";
                }
                AppendPiece(line, sep, at, open, v);
                if (v.size() > kTdbMaxQuotedBytes) return false;
            }
            v.pop_back();
        }
        if (quoted || quotes) rt::UnpairQuotes(v);
    }
    for (; i < fields.size(); ++i) fields[i].Value.clear();  // missing fields at the end stay empty
    return true;
}

}  // namespace

std::string tdbListSeparator() { return sys::ListSeparator(); }

int tdbFileOpen(const std::string& sFile) {
    int fileNo = 0;
    bool utf16 = false;
    try {
        fileNo = rt::FreeFile();
        rt::FileOpen(fileNo, sFile, rt::OpenMode::Input);
        utf16 = IsUtf16File(fileNo);
        if (utf16) OpenCodePageCopy(fileNo, sFile);
    } catch (const rt::RtError& e) {
        if (fileNo != 0 && rt::FileIsOpen(fileNo)) rt::FileClose(fileNo);
        ShowError(e.number, "tdbFileOpen sFile$=" + sFile, false);
        return 0;
    }
    if (!utf16 && IsUtf8File(fileNo)) {
        gUtf8Files.insert(fileNo);
    } else {
        gUtf8Files.erase(fileNo);
    }
    return fileNo;
}

void tdbFileClose(int& fileNo) {
    if (fileNo != 0) {
        gUtf8Files.erase(fileNo);
        try {
            rt::FileClose(fileNo);
        } catch (const rt::RtError&) {
            // Already closed; nothing is left to release.
        }
        ForgetCopy(fileNo);
    }
    fileNo = 0;
}

int tdbDetectFormat(int fileNo, std::vector<FieldPair>& fields) {
    for (gTdbMode = 1; gTdbMode <= 2; ++gTdbMode) {
        int h = tdbReadHeader(fileNo, fields);
        if (h != 0 && tdbReadRecord(fileNo, fields) == h) return gTdbMode;
        try {
            rt::SeekTo(fileNo, 1);
        } catch (const rt::RtError&) {
            break;
        }
    }
    gTdbMode = 0;
    return 0;
}

int tdbReadHeader(int fileNo, std::vector<FieldPair>& fields) {
    gTdbSeparator = tdbListSeparator();
    std::string line;
    try {
        // No line at all (an empty file) is a format that is not recognised.
        if (!ReadLine(fileNo, line) || line.empty()) return 0;
    } catch (const rt::RtError&) {
        return 0;
    }
    std::vector<std::string> names;
    if (gTdbMode == 1) {
        if (line.find('\t') == std::string::npos) return 0;
        std::size_t at = 0;
        for (;;) {
            std::size_t tab = line.find('\t', at);
            names.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            rt::UnquoteTabField(names.back());
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
    } else if (gTdbMode == 2) {
        names = rt::SeparatedHeaderNames(line, gTdbSeparator);
    } else {
        return 0;
    }
    fields.assign(names.size(), FieldPair{});
    for (std::size_t i = 0; i < names.size(); ++i) fields[i].Name = std::move(names[i]);
    return static_cast<int>(fields.size());
}

int tdbReadRecord(int fileNo, std::vector<FieldPair>& fields) {
    if (gTdbSeparator.empty()) gTdbSeparator = tdbListSeparator();
    try {
        if (gRecordLine.capacity() > kKeptLineCapacity) gRecordLine = std::string();
        std::string& line = gRecordLine;
        if (!ReadLine(fileNo, line) || line.empty()) {
            ClearValues(fields);
            return 0;
        }
        if (gTdbMode == 1) return ReadRecordTab(line, fields);
        if (gTdbMode != 2) return 0;
        std::int64_t next = rt::Seek(fileNo);
        if (!ReadRecordList(fileNo, line, fields)) {
            // Unreadable: go on with the line after this record's first line.
            rt::SeekTo(fileNo, next);
            ClearValues(fields);
            return 0;
        }
        return static_cast<int>(fields.size());
    } catch (const rt::RtError&) {
        ClearValues(fields);
        return 0;
    }
}

void ResetTextDBState() {
    gTdbMode = 0;
    gTdbSeparator.clear();
    gRecordLine = std::string();
    gUtf8Files.clear();
    gCopies.clear();  // the copies go with the other temporary files
}

}  // namespace kelto
