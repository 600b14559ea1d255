// What the address-list files of this module share and nobody else sees: the state of the
// open list and its record store, chunk reading without error reports, and the RTF syntax
// of a list.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/RTF_ListRead.h"
#include "platform/rtf/token.h"

namespace kelto::listdata {

// ---- The open list and its record store ----
extern int gListFieldCount;                   // fields of every record
extern int gRowsRead;                         // the record count the pages use
extern std::vector<std::int64_t> gPositions;  // record number -> 1-based byte position, 0 = none
extern std::vector<std::string> gCells;       // the row being decoded
extern std::int64_t gReadPos;                 // next chunk of the list file being read
extern rtf::Options gListSyntax;              // the open list's code page
extern bool gLoading;
extern bool gChanged;

// The syntax of a list's text: the code page of its head's "\ansicpg", else the machine's.
// In a double-byte code page a lead byte and its trail byte are one character, never a
// backslash or a brace.
rtf::Options ListSyntax(std::string_view head);

// One chunk at position without error reports; "" at the end. Character 0 is dropped.
std::string RawChunk(int fileNo, std::int64_t& position);

// The head from byte 1 through next(): chunks until "\row" is in the text, the head limit
// is passed or the file ends.
template <typename Next>
std::string ReadHead(Next next) {
    std::string text;
    for (;;) {
        std::string chunk = next();
        if (chunk.empty()) break;
        text += chunk;
        if (rtf::FindWord(text, "row", 0, ListSyntax(text)) != rtf::npos || text.size() >= kRtfHeadLimit)
            break;
    }
    return text;
}

// The position of the next group at or after from (a token's start) whose text begins with
// start (which begins with "{", e.g. "{\*\docvar"); npos when none. Escaped braces are text.
std::size_t FindGroupStart(std::string_view text, std::string_view start, std::size_t from,
                           const rtf::Options& syntax);

// Closes a non-zero file number, ignoring errors, and sets it to 0.
void CloseQuietly(int& fileNo);
// Text 1615: the file is no address list.
void MessageNotAList();
// Deletes the temporary files and drops the exit hook.
void ResetTempFiles();

}  // namespace kelto::listdata
