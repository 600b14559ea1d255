// Reading an address list into the record store: chunks, the head, the rows, and the
// decoding of one row into its cells.
#include "data/RTF_ListRead.h"

#include "data/RTF_Data_Internal.h"
#include "data/RTF_RecordStore.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/eventloop.h"

namespace kelto {

using namespace listdata;

namespace {

// The position of the control word name (without its backslash) and the end of its token;
// npos when there is none.
struct WordAt {
    std::size_t begin = rtf::npos, end = rtf::npos;
    bool found() const { return begin != rtf::npos; }
};

WordAt FindListWord(std::string_view text, std::string_view name, const rtf::Options& syntax) {
    WordAt w;
    w.begin = rtf::FindWord(text, name, 0, syntax);
    if (w.found()) w.end = rtf::TokenAt(text, w.begin, syntax).end;
    return w;
}

// Whether the token after a word that acts ("\cell", "\par", "\tab") without its blank
// ends that word: a brace does, and so does a word that carries the table on right away
// ("\cell\pard", "\cell\cell", "\cell\row", as other writers of RTF tables put them).
// Any other word or text leaves the word without effect ("\cell\b b" is text).
bool EndsActingWord(const rtf::Token& next) {
    if (next.kind == rtf::TokenKind::GroupOpen || next.kind == rtf::TokenKind::GroupClose) return true;
    return next.kind == rtf::TokenKind::Word && !next.hasParam &&
           (next.name == "pard" || next.name == "cell" || next.name == "row");
}

// The cells of the field-name row (the text between "\trowd" and "\row"): the "\cell"
// words that end a cell as rtfParseRow reads them; one that ends the text ends the row.
int CountCells(std::string_view row, const rtf::Options& syntax) {
    int n = 0;
    bool pending = false;  // a "\cell" without its blank, waiting for what follows it
    rtf::Tokenizer t(row, syntax);
    for (rtf::Token k = t.Next(); k.kind != rtf::TokenKind::End; k = t.Next()) {
        if (k.kind == rtf::TokenKind::LineEnd) continue;
        if (pending && EndsActingWord(k)) ++n;
        pending = false;
        if (k.IsWord("cell") && !k.hasParam) {
            if (k.delimited) {
                ++n;
            } else {
                pending = true;
            }
        }
    }
    return n + (pending ? 1 : 0);
}

void ShowHexInDebug(std::string_view hex, unsigned char value, const std::string& cell) {
    const std::string chr(1, static_cast<char>(value));
    forms::MsgBox("Hex: " + std::string(hex) + "; Val: " + std::to_string(value) + "; Chr$: " + chr +
                      "; CByte: " + std::to_string(value) + "\r\nField: " + cell,
                  forms::vbOKOnly);
}

}  // namespace

int rtfCountWord(std::string_view text, std::string_view word, int codePage) {
    std::string_view name = word.substr(word.empty() || word[0] != '\\' ? 0 : 1);
    int n = 0;
    rtf::Tokenizer t(text, rtf::Options{codePage});
    for (rtf::Token k = t.Next(); k.kind != rtf::TokenKind::End; k = t.Next()) {
        if (k.IsWord(name)) ++n;
    }
    return n;
}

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
            table = rtf::FindWord(head, "trowd", 0, ListSyntax(head)) != rtf::npos;
        }
    } catch (const rt::RtError&) {
        table = false;
    }
    CloseQuietly(fileNo);
    return table;
}

bool rtfReadHeader(int& fileNo, std::string& text, int store, const RtfProgress& progress) {
    gLoading = true;
    auto notAList = [&] {
        MessageNotAList();
        text.clear();
        gLoading = false;
        return false;
    };
    // The field-name row may end beyond the first chunk when the header is long.
    rtf::Options syntax = ListSyntax(text);
    while (rtf::FindWord(text, "row", 0, syntax) == rtf::npos) {
        std::string chunk = text.size() < kRtfHeadLimit ? rtfReadChunk(fileNo, false, progress) : "";
        if (chunk.empty()) return notAList();
        text += chunk;
        syntax = ListSyntax(text);
    }
    const int rows = rtfCountWord(text, "\\row", syntax.codePage);
    const WordAt start = FindListWord(text, "trowd", syntax);
    const WordAt end = FindListWord(text, "row", syntax);
    const int fields =
        start.begin < end.begin
            ? CountCells(std::string_view(text).substr(start.end, end.begin - start.end), syntax)
            : 0;
    if (fields == 0) return notAList();
    std::string row = text.substr(start.end, end.begin - start.end);
    text.erase(0, end.end);

    gListSyntax = syntax;
    gListFieldCount = fields;
    gCells.assign(static_cast<std::size_t>(fields), std::string());
    gPositions.assign(static_cast<std::size_t>(rows), 0);
    gRowsRead = 0;
    rtfParseRow(row, 0, store);
    if (rows > 1) {
        const WordAt next = FindListWord(text, "row", syntax);
        rtfParseRow(text.substr(0, next.begin), 1, store);
        text.erase(0, next.end);
    }
    gRowsRead = rows;
    return true;
}

void rtfReadRows(int& fileNo, std::string& text, int store, const RtfProgress& progress) {
    int r = 2;
    // Text used up at a chunk's end is not the end of the list while the file is open.
    while (!text.empty() || fileNo != 0) {
        const WordAt end = FindListWord(text, "row", gListSyntax);
        if (end.found()) {
            rtfParseRow(text.substr(0, end.begin), r, store);
            text.erase(0, end.end);
            ++r;
        } else {
            std::string chunk = rtfReadChunk(fileNo, false, progress);
            if (!chunk.empty()) {
                text += chunk;
                int more = rtfCountWord(text, "\\row", gListSyntax.codePage);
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
    std::size_t cell = 0;
    auto add = [&](std::string_view s) {
        if (cell < gCells.size()) gCells[cell] += s;
    };
    // A word that acts once a blank, a brace or a word that carries the table on ends it.
    enum class Action { None, Par, Cell, Tab } pending = Action::None;
    auto act = [&](Action a) {
        if (a == Action::Par) add("\r\n");
        if (a == Action::Tab) add("\t");
        if (a == Action::Cell) ++cell;
    };
    bool atStart = true;  // blanks before the first text are the delimiter of the word before the row
    rtf::Tokenizer tokens(rowRTF, gListSyntax);
    for (rtf::Token t = tokens.Next(); t.kind != rtf::TokenKind::End; t = tokens.Next()) {
        std::string_view text = std::string_view(rowRTF).substr(t.begin, t.size());
        if (pending != Action::None) {
            if (t.kind == rtf::TokenKind::LineEnd) continue;  // line ends are no delimiter, nor text
            if (EndsActingWord(t)) {
                act(pending);
            } else if (t.kind == rtf::TokenKind::Text && text[0] == ' ') {
                act(pending);
                text.remove_prefix(1);
            }
            pending = Action::None;
        }
        switch (t.kind) {
            case rtf::TokenKind::Word: {
                atStart = false;
                Action a = t.hasParam         ? Action::None
                           : t.name == "par"  ? Action::Par
                           : t.name == "cell" ? Action::Cell
                           : t.name == "tab"  ? Action::Tab
                                              : Action::None;
                if (t.delimited) {
                    act(a);
                } else {
                    pending = a;
                }
                break;
            }
            case rtf::TokenKind::Symbol:
                atStart = false;
                if (t.name == "\\" || t.name == "{" || t.name == "}") add(t.name);
                break;
            case rtf::TokenKind::HexByte:
                atStart = false;
                add(std::string_view(reinterpret_cast<const char*>(&t.byte), 1));
                if (gDebug)
                    ShowHexInDebug(text.substr(2, 2), t.byte, cell < gCells.size() ? gCells[cell] : "");
                break;
            case rtf::TokenKind::Text:
                if (atStart) {
                    std::size_t blanks = text.find_first_not_of(' ');
                    text.remove_prefix(blanks == std::string_view::npos ? text.size() : blanks);
                    if (text.empty()) break;
                    atStart = false;
                }
                add(text);
                break;
            case rtf::TokenKind::BadHex:
            case rtf::TokenKind::TrailingBackslash:
                atStart = false;
                break;
            default:  // braces and line ends add nothing
                break;
        }
    }
    dbRecAdd(store, recNo, gCells);
}

int rtfFieldCount() { return gListFieldCount; }
int rtfRowsRead() { return gRowsRead; }
int rtfRows() { return static_cast<int>(gPositions.size()); }
bool rtfLoading() { return gLoading; }

}  // namespace kelto
