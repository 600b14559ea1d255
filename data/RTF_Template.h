// Cleaning a blank list template: the information group and the paragraph-numbering level
// groups are removed and the document variables repaired, and the file is rewritten only
// when that changed its head.
#pragma once
#include <cstdint>
#include <string>

namespace kelto {

// Cleans the template at path; false when it cannot be read or rewritten (after a report).
bool rtfCleanTemplate(const std::string& path);
// Removes the first group that starts with start (escaped braces are text); true when found.
// A group that never closes is left alone.
bool rtfRemoveGroup(std::string& text, const std::string& start);
// Replaces the first headBytes bytes of the file by newHead, through a temporary file that
// is then copied over it. False after an error report; the file is then unchanged.
bool rtfReplaceHead(const std::string& path, std::int64_t headBytes, const std::string& newHead);

}  // namespace kelto
