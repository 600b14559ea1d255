// One document's text, kept as RTF: the prolog (what the document states before its text:
// character set, font, colour and style tables, page setup) and the body, with the selection
// as a range of byte offsets in the body that always lie between tokens.
//
// The prolog and the body are balanced: their groups close within them (what a damaged
// document leaves open is closed, a backslash at its very end dropped), edits never cut a
// group open, so "{\rtf1" & prolog & body & "}" is always one valid RTF document. The
// document's variables are not part of the prolog: reading takes them out, writing puts the
// document's own in. A character, for the
// editing calls, is a byte of text, a "\'hh", a symbol that stands for text ("\~", "\-", "\{",
// ...) or one of the words par, line, tab, cell, row, sect, page; a field group counts as one
// character.
//
// Damaged RTF is read leniently: groups left open are closed, surplus "}" dropped; text that
// is not RTF at all is taken as plain text.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace word::detail {

class Content {
public:
    // An empty document with the stand-in's own prolog.
    Content();
    // The document that rtfText (a whole "{\rtf1 ...}" document) describes.
    static Content FromRtf(const std::string& rtfText);
    // A document holding plain text (CR LF, LF: paragraph ends).
    static Content FromPlainText(const std::string& text);
    // "{\rtf" at the start (blanks and line ends before it aside).
    static bool LooksLikeRtf(const std::string& bytes);

    // The whole document, with the variables written into the prolog.
    std::string ToRtf(const std::vector<std::pair<std::string, std::string>>& variables = {}) const;

    const std::string& Prolog() const { return prolog_; }
    // The document variables FromRtf took out of the prolog (its "{\*\docvar ...}" groups), in
    // order; ToRtf writes the ones it is given in their place.
    const std::vector<std::pair<std::string, std::string>>& Variables() const { return variables_; }
    const std::string& Body() const { return body_; }
    std::size_t SelStart() const { return selStart_; }
    std::size_t SelEnd() const { return selEnd_; }

    void HomeStory();
    void EndStory();
    void WholeStory();
    // With a selection: deletes it. Without: deletes count characters after the caret.
    void Delete(int count = 1);
    // With a selection: deletes it. Without: the character before the caret.
    void Backspace();
    // Replaces the selection with the other document's body and leaves the caret after it.
    // When nothing but formatting lies before the caret, the other document's prolog (its
    // tables and page setup) becomes this one's.
    void Insert(const Content& other);
    void InsertText(const std::string& text);

    // The body's characters before the caret are none (formatting aside).
    bool AtStoryStart() const;
    // The body as plain text (fields by their results), for tests and the merge's readers.
    std::string PlainText() const;

private:
    std::string prolog_;
    std::string body_;
    std::vector<std::pair<std::string, std::string>> variables_;
    std::size_t selStart_ = 0, selEnd_ = 0;

    void EraseRange(std::size_t from, std::size_t to);
    // Closes what the prolog leaves open and moves its variables out of it.
    void TakeVariables();
};

}  // namespace word::detail
