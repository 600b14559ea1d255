// Writing RTF that is balanced by construction: the writer opens and closes every group
// itself, so the braces it writes always match.
//
// Contract: Text goes through the one escaper (escape.h). A control word gets its blank
// delimiter only when what follows needs one (text or raw RTF starting with a letter, digit,
// '-' or blank); a word at a group's end or before another word, symbol or brace gets none.
// CloseGroup with no group open does nothing. Raw appends RTF the caller vouches for, but
// its braces are counted: a "}" in it that would close more than is open is dropped, groups
// it leaves open stay open (Finish closes them), and a backslash, a "\'" or a double-byte
// character cut short at its end is dropped so it cannot join with what is written next.
// Finish (also run by the destructor) closes every group still open. A control word name
// that is not one or more ASCII letters, or a symbol that is a letter, digit, "'" or
// outside 0x20..0x7E, is a programming error: std::invalid_argument, and nothing is written.
// The work is linear in what is written.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtf/escape.h"

namespace rtf {

class Writer {
public:
    // Writes to the end of out; textOptions is how Text escapes.
    explicit Writer(std::string& out, EscapeOptions textOptions = {});
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void OpenGroup();
    void CloseGroup();
    int Depth() const { return depth_; }

    void Word(std::string_view name);
    void Word(std::string_view name, std::int32_t param);
    void Symbol(char c);
    void Text(std::string_view text);
    void Raw(std::string_view rtf);
    void LineEnd();  // CR LF, which readers ignore; for people reading the file
    void Finish();

    std::string& Out() { return out_; }

    // A group open for the object's lifetime: on destruction it closes itself and whatever
    // was opened inside it and is still open.
    class Group {
    public:
        explicit Group(Writer& w);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        Writer& w_;
        int outer_;
    };

private:
    void BeforeText(std::size_t mark);
    void CloseTo(int depth);

    std::string& out_;
    EscapeOptions textOptions_;
    int depth_ = 0;
    bool wordPending_ = false;  // a control word without delimiter was written last
};

}  // namespace rtf
