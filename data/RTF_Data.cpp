// The state of the open address list and the helpers its readers and writers share.
#include "data/RTF_Data.h"

#include <algorithm>

#include "data/RTF_Data_Internal.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/locale.h"

namespace kelto {
namespace listdata {

int gListFieldCount = 0;
int gRowsRead = 0;
std::vector<std::int64_t> gPositions;
std::vector<std::string> gCells;
// Byte positions are 1-based, so a fresh read starts at 1.
std::int64_t gReadPos = 1;
rtf::Options gListSyntax;
bool gLoading = false;
bool gChanged = false;

// Only the first "ansicpg" word counts. A missing one, one without a number or one with a number
// of 0 or less falls back to the machine's code page; "\ansicpg1252" gives code page 1252.
rtf::Options ListSyntax(std::string_view head) {
    // "\ansicpg" stands in the first line of a document, before any text of its own code page.
    const rtf::Options machine{sys::GetACP()};
    std::size_t at = rtf::FindWord(head, "ansicpg");
    if (at == rtf::npos) return machine;
    rtf::Token word = rtf::TokenAt(head, at);
    return word.hasParam && word.param > 0 ? rtf::Options{word.param} : machine;
}

std::size_t FindGroupStart(std::string_view text, std::string_view start, std::size_t from,
                           const rtf::Options& syntax) {
    // Tokenizing from `from` means an escaped "\{" is a symbol, not a group open, so it can never
    // match.
    rtf::Tokenizer t(text, syntax);
    t.Seek(from);
    for (rtf::Token k = t.Next(); k.kind != rtf::TokenKind::End; k = t.Next()) {
        if (k.kind == rtf::TokenKind::GroupOpen && text.substr(k.begin).starts_with(start)) return k.begin;
    }
    return rtf::npos;
}

std::string RawChunk(int fileNo, std::int64_t& position) {
    for (;;) {
        // Bytes left from position to the end: a 100-byte file read from position 71 leaves 30,
        // and every read is capped at kRtfChunkSize.
        std::int64_t left = rt::Lof(fileNo) - position + 1;
        if (left <= 0) return "";
        auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, kRtfChunkSize));
        std::string s = rt::GetBytes(fileNo, position, n);
        position += static_cast<std::int64_t>(n);
        s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
        // A chunk of nothing but zero bytes would come back "" and pass for the end of the file,
        // so the loop reads the next chunk instead.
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
    // fileNo is always 0 afterwards, which is what the readers' loops test to stop.
    fileNo = 0;
}

void MessageNotAList() { forms::MsgBox(GetResString(1615), forms::vbOKOnly | forms::vbExclamation); }

}  // namespace listdata

void ResetRtfDataState() {
    using namespace listdata;
    gListFieldCount = 0;
    gRowsRead = 0;
    gPositions.clear();
    gCells.clear();
    gReadPos = 1;
    gListSyntax = rtf::Options{};
    gLoading = false;
    gChanged = false;
    // Every variable is back at the value it starts with, gReadPos at 1.
    ResetTempFiles();
}

}  // namespace kelto
