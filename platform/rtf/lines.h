// Blank lines of merged text: a line whose merge fields all came out empty and which holds
// nothing else (no text, no other field) is no line of the text. The merge tells the tracker
// what each line holds, in order, as it writes the text out; a paragraph mark that ends a blank
// line is not written (KeepMark says so), so that what follows joins it, and a blank last line
// takes the mark before it away when the text ends (EndText). Where a mark goes, what follows
// it keeps apart from a control word before it.
#pragma once
#include <cstddef>
#include <string>

#include "platform/rtf/token.h"

namespace rtf {

class BlankLines {
public:
    // on false: every line is kept.
    explicit BlankLines(bool on = true) : on_(on) {}
    void Content() { content_ = true; }
    void MergeField() { field_ = true; }
    // A paragraph mark of size bytes, to go at out's position at, ends the line; false when
    // the mark is to be left out.
    bool KeepMark(std::size_t at, std::size_t size);
    // The text ends (a label, a table cell): a blank last line takes the mark before it out
    // of out. The next text starts afresh.
    void EndText(std::string& out, const Options& syntax = {});
    // A new text starts, with no mark to take back.
    void Restart();

private:
    bool Blank() const { return on_ && field_ && !content_; }
    bool on_;
    bool content_ = false, field_ = false;
    std::size_t lastMark_ = std::string::npos, lastMarkSize_ = 0;
};

}  // namespace rtf
