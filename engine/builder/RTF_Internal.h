// Shared inside the builder's modules: the preparation of a list of label texts, a reader of
// such lists, and the resets of the builder's parts.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kelto {

// The label texts of input (editor RTF, each followed by Chr(0); a last text may lack it),
// each prepared for a cell (cut apart, fonts merged into gSheetFontTable, colours matched,
// the last paragraph made fit for the cell mark) and followed by Chr(0); an empty text gives
// just the Chr(0). Each text is read once; the work is linear in the input.
std::string RTF_PrepareTexts(std::string_view input);

// Reads a list of texts each followed by Chr(0) from the start, without copying it.
class TextList {
public:
    explicit TextList(std::string_view list) : list_(list) {}
    // The next text (without its Chr(0)); empty once the list is used up.
    std::string_view Next() {
        if (pos_ >= list_.size()) return {};
        std::size_t end = list_.find('\0', pos_);
        if (end == std::string_view::npos) end = list_.size();
        std::string_view text = list_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return text;
    }
    // The first text of a list.
    static std::string_view First(std::string_view list) { return list.substr(0, list.find('\0')); }

private:
    std::string_view list_;
    std::size_t pos_ = 0;
};

void ResetRtfTextState();

}  // namespace kelto
