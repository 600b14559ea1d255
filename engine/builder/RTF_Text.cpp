// Label texts for the sheet: each editor RTF is cut into its font table, colour table and
// body; its fonts join the document's font table, its colours are matched to the fixed
// colour table, and the body is made fit for a table cell. Merge-field markers become the
// word processor's merge fields.
//
// The routines read RTF by its syntax: control words (a backslash, letters, an optional
// signed number and an optional blank delimiter), control symbols ("\\", "\{", "\'hh", ...),
// group braces and text. So "\pard" is never taken for "\par", an escaped backslash never
// starts a word, and a format inside a group ends with the group.
#include <map>
#include <vector>

#include "engine/builder/RTF.h"
#include "engine/builder/RTF_Internal.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"

namespace kelto {
namespace rtfscan {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

namespace {
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
}  // namespace

Token NextToken(const std::string& s, std::size_t i) {
    Token t;
    t.begin = i;
    const std::size_t n = s.size();
    char c = s[i];
    if (c == '{') {
        t.kind = TokenKind::Open;
        t.end = i + 1;
    } else if (c == '}') {
        t.kind = TokenKind::Close;
        t.end = i + 1;
    } else if (c == '\\' && i + 1 < n && IsAlpha(s[i + 1])) {
        t.kind = TokenKind::Word;
        std::size_t j = i + 1;
        while (j < n && IsAlpha(s[j])) ++j;
        t.nameEnd = j;
        t.paramBegin = j;
        if (j < n && (IsDigit(s[j]) || (s[j] == '-' && j + 1 < n && IsDigit(s[j + 1])))) {
            ++j;
            while (j < n && IsDigit(s[j])) ++j;
        }
        t.paramEnd = j;
        if (j < n && s[j] == ' ') ++j;
        t.end = j;
    } else if (c == '\\' && i + 1 < n) {
        t.kind = TokenKind::Symbol;
        t.end = i + 2;
        if (s[i + 1] == '\'' && i + 3 < n && IsHex(s[i + 2]) && IsHex(s[i + 3])) t.end = i + 4;
    } else {
        t.kind = TokenKind::Text;
        t.end = i + 1;
    }
    return t;
}

std::string WordName(const std::string& s, const Token& t) {
    return s.substr(t.begin + 1, t.nameEnd - t.begin - 1);
}
std::string WordParam(const std::string& s, const Token& t) {
    return s.substr(t.paramBegin, t.paramEnd - t.paramBegin);
}

std::size_t FindWord(const std::string& s, const std::string& name, std::size_t from) {
    for (std::size_t i = from; i < s.size();) {
        Token t = NextToken(s, i);
        if (t.kind == TokenKind::Word && t.paramBegin == t.paramEnd &&
            s.compare(t.begin + 1, t.nameEnd - t.begin - 1, name) == 0 &&
            t.nameEnd - t.begin - 1 == name.size())
            return t.begin;
        i = t.end;
    }
    return std::string::npos;
}

std::size_t FindLastWord(const std::string& s, const std::string& name) {
    std::size_t last = std::string::npos;
    for (std::size_t at = FindWord(s, name, 0); at != std::string::npos; at = FindWord(s, name, at + 1))
        last = at;
    return last;
}

std::string ReplaceWord(const std::string& s, const std::string& name, const std::string& repl) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        Token t = NextToken(s, i);
        if (t.kind == TokenKind::Word && t.paramBegin == t.paramEnd &&
            t.nameEnd - t.begin - 1 == name.size() && s.compare(t.begin + 1, name.size(), name) == 0) {
            out += repl;
            out.append(s, t.paramEnd, t.end - t.paramEnd);  // keep the delimiter
        } else {
            out.append(s, t.begin, t.end - t.begin);
        }
        i = t.end;
    }
    return out;
}

std::size_t GroupEnd(const std::string& s, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < s.size();) {
        Token t = NextToken(s, i);
        if (t.kind == TokenKind::Open) ++depth;
        if (t.kind == TokenKind::Close && --depth == 0) return t.begin;
        i = t.end;
    }
    return s.size();
}

std::string Balance(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 4);
    int depth = 0;
    for (std::size_t i = 0; i < s.size();) {
        Token t = NextToken(s, i);
        if (t.kind == TokenKind::Open) ++depth;
        if (t.kind == TokenKind::Close) {
            if (depth == 0) {
                i = t.end;
                continue;
            }
            --depth;
        }
        out.append(s, t.begin, t.end - t.begin);
        i = t.end;
    }
    out.append(static_cast<std::size_t>(depth), '}');
    return out;
}

std::vector<std::string> TopGroups(const std::string& s) {
    std::vector<std::string> groups;
    for (std::size_t i = 0; i < s.size();) {
        Token t = NextToken(s, i);
        if (t.kind == TokenKind::Open) {
            std::size_t end = GroupEnd(s, t.begin);
            groups.push_back(s.substr(t.begin, end - t.begin) + "}");
            i = end + 1;
        } else {
            i = t.end;
        }
    }
    return groups;
}

}  // namespace rtfscan

using namespace rtfscan;

namespace {

struct RunningFormat {
    int font = 0;
    int size = 0;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string align;
};

RunningFormat gFormat;
std::vector<RunningFormat> gFormatStack;

const std::string kNul(1, '\0');

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The marker pair of merge fields as the editor RTF holds them.
void FieldMarkers(std::string& open, std::string& close) {
    if (gFieldOpen == "<") {
        open = gFieldOpen;
        close = gFieldClose;
    } else {
        open = "\\'ab";
        close = "\\'bb";
    }
}

std::string MergeField(const std::string& name, const std::string& open, const std::string& close) {
    return "{\\field{\\*\\fldinst { MERGEFIELD " + name + " }}{\\fldrslt {\\lang1024 " + open + name + close +
           "}}}";
}

// CR and LF are no part of RTF text: dropped, or a blank where one ends a control word.
// Hexadecimal escapes are written in lower case, as the markers are searched for.
std::string NormalizeText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    bool wordOpen = false;
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '\r' || c == '\n') {
            if (wordOpen) out += ' ';
            wordOpen = false;
            ++i;
            continue;
        }
        Token t = NextToken(s, i);
        if ((t.kind == TokenKind::Text && c == '\\') ||
            (t.kind == TokenKind::Symbol && s[t.begin + 1] == '\'' && t.end - t.begin == 2)) {
            // A backslash cut off at the end, or "\'" without its two hexadecimal digits, would
            // take the next character of the document (a cell's brace) for itself: dropped.
            wordOpen = false;
            i = t.end;
            continue;
        }
        if (t.kind == TokenKind::Symbol && t.end - t.begin == 4) {
            out += "\\'";
            out += AsciiLower(s[t.begin + 2]);
            out += AsciiLower(s[t.begin + 3]);
        } else {
            out.append(s, t.begin, t.end - t.begin);
        }
        wordOpen = t.kind == TokenKind::Word && t.end == t.paramEnd;
        i = t.end;
    }
    return out;
}

// Replaces the number of every control word \<name>N by map[N] (0 for a number it lacks,
// a negative one included).
std::string Renumber(const std::string& s, const std::string& name, const std::map<int, int>& map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        Token t = NextToken(s, i);
        if (t.kind == TokenKind::Word && t.paramEnd > t.paramBegin &&
            t.nameEnd - t.begin - 1 == name.size() && s.compare(t.begin + 1, name.size(), name) == 0) {
            std::string digits = WordParam(s, t);
            int old = digits[0] == '-' || digits.size() > 6 ? -1 : std::stoi(digits);
            auto found = map.find(old);
            out.append(s, t.begin, t.paramBegin - t.begin);
            out += std::to_string(found == map.end() ? 0 : found->second);
            out.append(s, t.paramEnd, t.end - t.paramEnd);
        } else {
            out.append(s, t.begin, t.end - t.begin);
        }
        i = t.end;
    }
    return out;
}

struct FontEntry {
    int number = 0;
    std::string desc;  // everything after "{\fN" up to and including the closing "}"
};

// The entries "{\fN ...}" of a font table's contents; entries without a number are skipped.
std::vector<FontEntry> FontEntries(const std::string& contents) {
    std::vector<FontEntry> entries;
    std::string body = contents;
    auto first = body.find_first_not_of(' ');
    if (first != std::string::npos && body[first] != '{')
        body = "{" + body + "}";  // a table of one ungrouped entry
    for (const auto& group : TopGroups(body)) {
        if (group.size() < 4) continue;
        Token t = NextToken(group, 1);
        if (t.kind != TokenKind::Word || WordName(group, t) != "f" || t.paramEnd == t.paramBegin ||
            group[t.paramBegin] == '-')
            continue;
        std::string digits = WordParam(group, t);
        std::string desc = group.substr(t.paramEnd);
        if (digits.size() > 6 || desc == "}") continue;  // no font described
        entries.push_back({std::stoi(digits), desc});
    }
    return entries;
}

// The number of a control word as a font, size or colour number: 0 to 32767, whatever the
// text holds.
int SmallNumber(const std::string& param) {
    double v = rt::Val(param);
    if (!(v > 0)) return 0;
    return v > 32767 ? 32767 : static_cast<int>(v);
}

const int kFixedColors[16][3] = {
    {0, 0, 0},   {255, 255, 255}, {0, 0, 255},     {0, 255, 255},   {0, 255, 0}, {255, 0, 255},
    {255, 0, 0}, {255, 255, 0},   {0, 0, 128},     {0, 128, 128},   {0, 128, 0}, {128, 0, 128},
    {128, 0, 0}, {128, 128, 0},   {128, 128, 128}, {192, 192, 192},
};

// The index of a colour entry ("\red255\green0\blue0") in the fixed colour table; 0 for the
// automatic colour (an empty entry) and for colours the table lacks.
int FixedColorIndex(const std::string& entry) {
    int rgb[3] = {0, 0, 0};
    bool any = false;
    for (std::size_t i = 0; i < entry.size();) {
        Token t = NextToken(entry, i);
        if (t.kind == TokenKind::Word) {
            std::string name = WordName(entry, t);
            int value = SmallNumber(WordParam(entry, t));
            int k = name == "red" ? 0 : name == "green" ? 1 : name == "blue" ? 2 : -1;
            if (k >= 0) {
                rgb[k] = value;
                any = true;
            }
        }
        i = t.end;
    }
    if (!any) return 0;
    for (int i = 0; i < 16; ++i) {
        if (kFixedColors[i][0] == rgb[0] && kFixedColors[i][1] == rgb[1] && kFixedColors[i][2] == rgb[2])
            return i;
    }
    return 0;
}

std::string RTrimBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The last paragraph of a cell after the head's groups were closed: it starts with the
// format in force. A brace of the paragraph that closes one of those groups is dropped and the
// format of the group's start restated in its place; the body's own outer group is never
// closed so (a brace meant for it closes nothing).
std::string CarryTail(const std::string& tail) {
    auto closeHeadGroup = [] {
        if (gFormatStack.size() <= 1) return false;
        gFormat = gFormatStack.back();
        gFormatStack.pop_back();
        return true;
    };
    // Braces right at the start close groups before any text: only the format after them counts.
    std::size_t i = 0;
    while (i < tail.size() && tail[i] == '}') {
        closeHeadGroup();
        ++i;
    }
    std::string out = RTF_FormatToRTF();
    int depth = 0;  // groups opened in the tail itself
    bool restate = false;
    for (; i < tail.size();) {
        Token t = NextToken(tail, i);
        i = t.end;
        if (t.kind == TokenKind::Close && depth == 0) {
            restate |= closeHeadGroup();
            continue;
        }
        if (restate) {
            out += RTF_FormatToRTF();
            restate = false;
        }
        if (t.kind == TokenKind::Open) {
            ++depth;
            gFormatStack.push_back(gFormat);
        } else if (t.kind == TokenKind::Close) {
            --depth;
            gFormat = gFormatStack.back();
            gFormatStack.pop_back();
        } else if (t.kind == TokenKind::Word) {
            RTF_FormatApplyWord("\\" + WordName(tail, t), WordParam(tail, t));
        }
        out.append(tail, t.begin, t.end - t.begin);
    }
    return out + std::string(static_cast<std::size_t>(depth), '}');
}

}  // namespace

void RTF_TextSplit(const std::string& sLabelRTF, std::string& sFontTbl, std::string& sColorTbl,
                   std::string& sBody) {
    const std::string s = NormalizeText(sLabelRTF);
    sFontTbl.clear();
    sColorTbl.clear();
    std::size_t pos = 0;

    std::size_t fontAt = s.find("{\\fonttbl");
    if (fontAt != std::string::npos) {
        std::size_t end = GroupEnd(s, fontAt);
        sFontTbl = s.substr(fontAt + 9, end - (fontAt + 9));
        pos = end < s.size() ? end + 1 : end;
    }
    std::size_t pardAt = FindWord(s, "pard", pos);
    std::size_t colorAt = s.find("{\\colortbl", pos);
    if (colorAt != std::string::npos && (pardAt == std::string::npos || colorAt < pardAt)) {
        std::size_t end = GroupEnd(s, colorAt);
        sColorTbl = RTrimBlanks(s.substr(colorAt + 10, end - (colorAt + 10)));
        pos = end < s.size() ? end + 1 : end;
        pardAt = FindWord(s, "pard", pos);
    }

    std::string rest;
    if (pardAt != std::string::npos) {
        rest = s.substr(pardAt + 5);
    } else {
        rest = s.substr(pos);
    }
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    rest = ReplaceWord(rest, "pard", "\\pard\\s1\\intbl");
    sBody = "{" + rest;
    RTF_TextCarryFormat(sBody);
    if (!gFramePrefix.empty()) sBody = ReplaceWord(sBody, "intbl", "\\intbl" + gFramePrefix);
}

void RTF_TextCarryFormat(std::string& sBody) {
    // The cell mark ends the last paragraph: drop its "\par" and the document's closing brace.
    std::string body = RTrimBlanks(sBody);
    if (!body.empty() && body.back() == '}') {
        std::string before = RTrimBlanks(body.substr(0, body.size() - 1));
        std::size_t par = FindLastWord(before, "par");
        if (par != std::string::npos && par + 4 == before.size()) {
            body = before.substr(0, par);
        } else {
            body.pop_back();
        }
    }

    std::size_t par = FindLastWord(body, "par");
    if (par == std::string::npos) {
        sBody = Balance(body.substr(body.empty() ? 0 : 1));
        return;
    }
    std::string head = body.substr(0, par + 4);
    std::string tail = body.substr(par + 4);
    if (!tail.empty() && tail[0] == ' ') tail.erase(0, 1);  // the delimiter of "\par"
    tail = RTrimBlanks(tail);

    RTF_FormatReset();
    RTF_FormatScan(head);
    // Every group still open at the end of the head is closed there (closing braces that close
    // nothing are dropped); the last paragraph goes on with the format in force.
    head = Balance(head);
    sBody = head + CarryTail(tail);
}

void RTF_FormatReset() {
    gFormat = RunningFormat{};
    gFormatStack.clear();
}

void RTF_FormatScan(const std::string& sRTF) {
    for (std::size_t i = 0; i < sRTF.size();) {
        Token t = NextToken(sRTF, i);
        switch (t.kind) {
            case TokenKind::Open:
                gFormatStack.push_back(gFormat);
                break;
            case TokenKind::Close:
                if (!gFormatStack.empty()) {
                    gFormat = gFormatStack.back();
                    gFormatStack.pop_back();
                }
                break;
            case TokenKind::Word:
                // A word cut off by the end of the text is not applied.
                if (!(t.end == sRTF.size() && t.paramEnd == t.end))
                    RTF_FormatApplyWord("\\" + WordName(sRTF, t), WordParam(sRTF, t));
                break;
            default:
                break;
        }
        i = t.end;
    }
}

void RTF_FormatApplyWord(const std::string& sWord, const std::string& sParam) {
    const bool on = sParam.empty() || rt::Val(sParam) != 0;
    if (sWord == "\\plain") {
        gFormat.color = 0;
        gFormat.bold = gFormat.italic = gFormat.underline = false;
    } else if (sWord == "\\pard") {
        gFormat.align.clear();
    } else if (sWord == "\\f") {
        gFormat.font = SmallNumber(sParam);
    } else if (sWord == "\\fs") {
        gFormat.size = SmallNumber(sParam);
    } else if (sWord == "\\cf") {
        gFormat.color = SmallNumber(sParam);
    } else if (sWord == "\\b") {
        gFormat.bold = on;
    } else if (sWord == "\\i") {
        gFormat.italic = on;
    } else if (sWord == "\\ul") {
        gFormat.underline = on;
    } else if (sWord == "\\ulnone") {
        gFormat.underline = false;
    } else if (sWord == "\\ql" || sWord == "\\qc" || sWord == "\\qr") {
        gFormat.align = sWord;
    }
}

std::string RTF_FormatToRTF() {
    std::string s = "\\plain \\f" + std::to_string(gFormat.font) + " \\fs" + std::to_string(gFormat.size) +
                    " \\sl" + std::to_string(gFormat.size) + "0 ";
    if (gFormat.bold) s += "\\b ";
    if (gFormat.italic) s += "\\i ";
    if (gFormat.underline) s += "\\ul ";
    if (gFormat.color != 0) s += "\\cf" + std::to_string(gFormat.color) + " ";
    if (!gFormat.align.empty()) s += gFormat.align + " ";
    return s;
}

void RTF_TextUpdateFont(const std::string& sFontTbl, std::string& sBody) {
    std::size_t tableAt = gSheetFontTable.find("{\\fonttbl");
    if (tableAt == std::string::npos) gSheetFontTable = "{\\fonttbl}";
    std::map<int, int> map;
    for (const auto& entry : FontEntries(sFontTbl)) {
        std::size_t at = gSheetFontTable.find("{\\fonttbl");
        std::size_t end = GroupEnd(gSheetFontTable, at);
        auto sheet = FontEntries(gSheetFontTable.substr(at + 9, end - (at + 9)));
        int number = -1;
        int last = -1;
        for (const auto& s : sheet) {
            if (s.desc == entry.desc && number < 0) number = s.number;
            last = s.number;
        }
        if (number < 0) {
            number = last + 1;
            gSheetFontTable.insert(end, "{\\f" + std::to_string(number) + entry.desc);
        }
        map[entry.number] = number;
    }
    sBody = Renumber(sBody, "f", map);
}

void RTF_TextUpdateColor(const std::string& sColorTbl, std::string& sBody) {
    std::map<int, int> map;
    std::string rest = sColorTbl;
    int i = 0;
    while (rest.find(';') != std::string::npos) {
        std::string entry = CutToken(rest, ";");
        map[i++] = FixedColorIndex(entry);
    }
    sBody = Renumber(sBody, "cf", map);
}

std::string RTF_TextCvtToWordMrgCodes(const std::string& sRTF, int bPostnet) {
    std::string open, close;
    FieldMarkers(open, close);
    std::string out = kNextRecordField;
    if (bPostnet != 0) {
        std::string zip = ReadProgramSetting("Postnet Fields");
        std::string street = CutToken(zip, kNul);
        out += "\\f0\\fs24\\cgrid {\\field{\\*\\fldinst { BARCODE \"}" + MergeField(street, open, close) +
               "\\par " + MergeField(zip, open, close) + "\\par \"\\\\u  }}\\par ";
    }
    std::string s = sRTF;
    while (!s.empty()) {
        std::size_t at = s.find(open);
        if (at == std::string::npos) {
            out += s;
            break;
        }
        out.append(s, 0, at);
        s.erase(0, at + open.size());
        std::size_t end = s.find(close);
        std::size_t textEnd = s.find('\0');
        if (end == std::string::npos || (textEnd != std::string::npos && textEnd < end)) {
            // An opening marker not closed within its own text is plain text.
            out += open;
            continue;
        }
        std::string name = s.substr(0, end);
        s.erase(0, end + close.size());
        if (name.empty()) {
            out += open + close;  // two markers side by side are plain text
        } else {
            out += MergeField(name, open, close);
        }
    }
    if (gDebug) RTF_DebugToClipboard(out, "End of RTF_TextCvtToWordMrgCodes");
    return out;
}

void RTF_TextDelNextRecord(std::string& sRTF) {
    std::size_t at = sRTF.find(kNextRecordField);
    if (at == std::string::npos) {
        forms::MsgBox("<Next Record> not found. (RTF_TextDelNextRecord)", forms::vbOKOnly);
        return;
    }
    sRTF.erase(at, kNextRecordField.size());
}

std::string RTF_Escape(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += ch;
        } else if (c >= 0x80 || c < 0x20) {
            out += "\\'";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

void ResetRtfTextState() { RTF_FormatReset(); }

}  // namespace kelto
