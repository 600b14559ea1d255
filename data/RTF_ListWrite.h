// Writing an address list back: the head of the list file (up to the field-name row's end,
// with the user's language put in), one table row per record of the store, and the end.
// Cell text goes through the one RTF escaper (platform/rtf).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtf/escape.h"

namespace kelto {

// How the program escapes text it writes into RTF (list cells, merged values): TAB as
// "\tab ", line breaks as lineBreak, characters 0 and 1 dropped, the machine's code page
// (a trail byte is escaped with its lead byte). lineBreak must outlive the options.
rtf::EscapeOptions rtfTextOptions(std::string_view lineBreak);
// A field's text for a table cell (line breaks as "\par ").
std::string rtfEscapeField(const std::string& text);
// Puts the user's language ("Locale", hexadecimal) into "\deflangfe" of the head; nothing
// under a double-byte code page or without a Locale value.
void rtfSetDefLangFE(std::string& head);
// "\f" and the number of the head's first font whose charset is the keyboard's; "" when
// none or under a double-byte code page.
std::string rtfKeyboardFont(const std::string& head);
// The number of the entry's "\f" and its "\fcharset"; a word missing from the entry leaves
// its value as it was. Numbers are read saturating.
void rtfParseFontEntry(const std::string& entry, int& number, int& charset);
// The pieces of a written list: the head (the text up to the first "\row", closed with
// "\row }", with the user's language put in), one row per record, and the end.
std::string rtfListHead(const std::string& headText);
std::string rtfListRow(const std::vector<std::string>& fields, const std::string& font);
std::string rtfListEnd();
// What the list's own text holds after its last row (the row's closing brace left out):
// written after the rows, so text that follows the table is kept. rtfListEnd() when nothing
// follows the last row or the text holds no row.
std::string rtfListTail(const std::string& listText);
// Writes the list held in store (records 1 to rows read - 1) to target, with the head and
// the tail of the list file source. False after an error report (target is then incomplete; the
// caller deletes it), also while the list is still loading and when a record cannot be
// read back from the store. progress gets record / records every record.
bool rtfWriteList(const std::string& source, const std::string& target, int store,
                  const std::function<void(int record, int records)>& progress = {});

}  // namespace kelto
