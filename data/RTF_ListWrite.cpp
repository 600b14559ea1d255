// Writing an address list back: the head with the user's language, the keyboard's font for
// the rows, one row per record, the end.
#include "data/RTF_ListWrite.h"

#include "data/RTF_Data_Internal.h"
#include "data/RTF_ListRead.h"
#include "data/RTF_RecordStore.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/locale.h"

namespace kelto {

using namespace listdata;

namespace {

bool IsDoubleByteCodePage() {
    int acp = sys::GetACP();
    return acp >= 900 && acp <= 999;
}

// The language of a hexadecimal "Locale" value: its leading hex digits as a 16-bit signed
// number (the low 16 bits of a longer one); 0 when it starts with no hex digit.
int LocaleLanguage(std::string_view locale) {
    std::uint32_t value = 0;
    for (char c : locale) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) break;
        value = ((value << 4) | static_cast<std::uint32_t>(d)) & 0xFFFF;
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace

rtf::EscapeOptions rtfTextOptions(std::string_view lineBreak) {
    return rtf::EscapeOptions{
        .lineBreak = lineBreak, .tab = "\\tab ", .dropNulAndSoh = true, .codePage = sys::GetACP()};
}

std::string rtfEscapeField(const std::string& text) { return rtf::Escape(text, rtfTextOptions("\\par ")); }

void rtfSetDefLangFE(std::string& head) {
    if (IsDoubleByteCodePage()) return;
    std::string locale = RegGetString(sys::HKEY_CURRENT_USER, "Control Panel\\International", "Locale");
    if (locale.empty()) return;
    const rtf::Options syntax = ListSyntax(head);
    std::size_t p = rtf::FindWord(head, "deflangfe", 0, syntax);
    if (p == rtf::npos) return;
    const rtf::Token word = rtf::TokenAt(head, p, syntax);
    const int language = LocaleLanguage(locale);
    if ((word.hasParam ? word.param : 0) == language) return;
    const std::size_t digits = p + 1 + word.name.size();
    const std::size_t end = word.end - (word.delimited ? 1 : 0);
    head.replace(digits, end - digits, std::to_string(language));
}

void rtfParseFontEntry(const std::string& entry, int& number, int& charset) {
    bool haveNumber = false, haveCharset = false;
    rtf::Tokenizer t(entry);
    for (rtf::Token k = t.Next(); k.kind != rtf::TokenKind::End && !(haveNumber && haveCharset);
         k = t.Next()) {
        if (!k.hasParam) continue;
        if (!haveNumber && k.IsWord("f")) {
            number = k.param;
            haveNumber = true;
        } else if (!haveCharset && k.IsWord("fcharset")) {
            charset = k.param;
            haveCharset = true;
        }
    }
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

namespace {

// Groups open in text just before position at (a token's start).
std::size_t GroupDepthAt(const std::string& text, std::size_t at, const rtf::Options& syntax) {
    rtf::Tokenizer t(std::string_view(text).substr(0, at), syntax);
    while (t.Next().kind != rtf::TokenKind::End) {
    }
    return t.Depth();
}

}  // namespace

// The field-name row's "\row" closes the groups opened inside the row (Word writes "{\row }"),
// so that the rows written next start in the document's own group, as they end.
std::string rtfListHead(const std::string& headText) {
    const rtf::Options syntax = ListSyntax(headText);
    std::size_t end = rtf::FindWord(headText, "row", 0, syntax);
    if (end == rtf::npos) return "";
    const std::size_t depth = GroupDepthAt(headText, end, syntax);
    std::string head = headText.substr(0, end) + "\\row " + std::string(depth > 1 ? depth - 1 : 0, '}');
    rtfSetDefLangFE(head);
    return head;
}

std::string rtfListRow(const std::vector<std::string>& fields, const std::string& font) {
    std::string row = "\\pard \\nowidctlpar\\intbl\\adjustright " + font + "{\\cgrid0 ";
    const rtf::EscapeOptions cell = rtfTextOptions("\\par ");
    for (const std::string& f : fields) {
        rtf::AppendEscaped(row, f, cell);
        row += "\\cell ";
    }
    row += "}\\pard \\nowidctlpar\\widctlpar\\intbl\\adjustright {\\cgrid0 \\row }";
    return row;
}

std::string rtfListEnd() { return "\\pard \\nowidctlpar\\widctlpar\\adjustright {\\par }}"; }

std::string rtfListTail(const std::string& listText) {
    const rtf::Options syntax = ListSyntax(listText);
    std::size_t last = rtf::npos;
    for (std::size_t p = rtf::FindWord(listText, "row", 0, syntax); p != rtf::npos;
         p = rtf::FindWord(listText, "row", rtf::TokenAt(listText, p, syntax).end, syntax)) {
        last = p;
    }
    if (last == rtf::npos) return rtfListEnd();
    // The written rows end in the document's own group: the braces that close the last row's
    // own groups in the source are left out.
    std::size_t rowGroups = GroupDepthAt(listText, last, syntax);
    rowGroups = rowGroups > 1 ? rowGroups - 1 : 0;
    std::size_t at = rtf::TokenAt(listText, last, syntax).end;
    while (at < listText.size() && rowGroups > 0) {
        const char c = listText[at];
        if (c == '}') {
            --rowGroups;
        } else if (c != ' ' && c != '\r' && c != '\n') {
            break;
        }
        ++at;
    }
    std::size_t end = listText.find_last_not_of(" \r\n");
    if (end == std::string::npos || end < at) return rtfListEnd();
    return listText.substr(at, end + 1 - at);
}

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
    std::string tail;
    try {
        headText = ReadHead([&] { return RawChunk(in, position); });
        std::string listText = headText;
        for (std::string chunk = RawChunk(in, position); !chunk.empty(); chunk = RawChunk(in, position)) {
            listText += chunk;
        }
        tail = rtfListTail(listText);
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
        buffer += tail;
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

}  // namespace kelto
