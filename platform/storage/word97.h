// The text of Word 97 documents (the binary format of Word 97 and its successors), decoded
// from the "WordDocument" stream and the table stream: the File Information Block (also the
// longer ones that later writers save), the piece table with its 8-bit (Windows-1252) and
// 16-bit pieces, the paragraphs' table properties (in table, row end, the depth of a table
// inside a cell and its row ends) from the paragraph property pages, and the symbols that
// the character property pages give for their placeholders (a symbol inserted from a font
// stands in the text as "(").
// Documents of Word 6 and Word 95 (nFib 192 or less) are read the same way from their own
// layout: a shorter File Information Block, every structure in the "WordDocument" stream (there
// is no table stream), text of 8-bit characters only, property pages with 2-byte page numbers
// and 1-byte property codes. Their 8-bit text is read in the code page of its font's character
// set (from the font table: the run's own font, else its character style's, its paragraph
// style's or the style sheet's standard font); the characters of a symbol font read as that
// font's own (U+F020 and on).
//
// Only the main text is read (not footnotes, headers, comments or text boxes), and only the
// properties stored in the property pages (not those a piece's modifier carries).
// Every offset, count and length is checked against its stream; a document that does not add
// up fails with a reason. An encrypted or obfuscated document is recognised and not read.
//
// Text comes as UTF-16 code units; CleanText turns a stretch of it into the program's text,
// in the machine's code page, as a reader of names and values wants it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stg {

// Flags of the File Information Block's word at offset 10.
constexpr std::uint16_t kFibEncrypted = 0x0100;
constexpr std::uint16_t kFibWhichTblStm = 0x0200;
constexpr std::uint16_t kFibObfuscated = 0x8000;
// Flags of its byte at offset 19.
constexpr std::uint8_t kFibMac = 0x01;
constexpr std::uint8_t kFibWord97Saved = 0x10;

// Word's marks in the text.
constexpr char16_t kCellMark = 0x07;
constexpr char16_t kParagraphMark = 0x0D;
constexpr char16_t kFieldBegin = 0x13;
constexpr char16_t kFieldSeparator = 0x14;
constexpr char16_t kFieldEnd = 0x15;

struct Fib {
    std::uint16_t ident = 0;
    std::uint16_t nFib = 0;
    std::uint16_t flags = 0;  // offset 10
    std::uint8_t flags2 = 0;  // offset 19
    std::uint32_t fcMin = 0;
    std::uint32_t fcMac = 0;
    std::uint32_t ccpText = 0;
    // The lengths of the other stories: footnotes, headers and footers, comments, endnotes,
    // text boxes, text boxes of headers.
    std::uint32_t ccpFtn = 0, ccpHdd = 0, ccpAtn = 0, ccpEdn = 0, ccpTxbx = 0, ccpHdrTxbx = 0;
    std::uint32_t fcClx = 0, lcbClx = 0;
    std::uint32_t fcPlcfBtePapx = 0, lcbPlcfBtePapx = 0;
    std::uint32_t fcPlcfBteChpx = 0, lcbPlcfBteChpx = 0;
    std::uint32_t fcStshf = 0, lcbStshf = 0;        // the style sheet
    std::uint32_t fcSttbfFfn = 0, lcbSttbfFfn = 0;  // the font table
    bool word6 = false;                             // the layout of Word 6 and Word 95: no table stream

    bool Encrypted() const { return (flags & (kFibEncrypted | kFibObfuscated)) != 0; }
    const char* TableStreamName() const { return (flags & kFibWhichTblStm) ? "1Table" : "0Table"; }
};

// The highest nFib of the Word 6 and Word 95 layout.
constexpr std::uint16_t kLastWord6Fib = 192;

// Reads the File Information Block. False with the reason when the stream is too short for it
// or its counts do not fit the stream.
bool ReadFib(std::string_view wordDocument, Fib& fib, std::string& why);

// What ends a paragraph: nothing (not a paragraph end), a paragraph mark, a table cell's mark,
// or a table row's end mark.
enum class Mark : std::uint8_t { None, Paragraph, Cell, RowEnd };

struct MainText {
    std::u16string text;
    std::vector<Mark> marks;    // one per character of text
    std::vector<bool> inTable;  // one per character: its paragraph lies in a table
    bool tableFlags = false;    // the paragraphs' table properties were read
};

// The main text of a document. Cell and row-end marks come from the paragraphs' table
// properties; where those are missing, a cell mark right after another cell mark ends the row.
// A table inside a cell ends its cells and rows with paragraph marks: its cells stand as
// paragraphs of the outer cell, and its row ends are no marks (they add no empty line).
// False with the reason for an encrypted or obfuscated document and for a piece table or text
// that does not fit its streams.
bool ReadMainText(std::string_view wordDocument, std::string_view table, const Fib& fib, MainText& out,
                  std::string& why);

// Word's line break (Shift+Enter) inside a paragraph.
constexpr char16_t kLineBreak = 0x0B;

// A stretch of text as the program's text: a field gives its result (its code goes), a line
// break becomes CR LF, every other character below 32 goes, and a character that the
// machine's code page (sys::GetACP) lacks becomes '?'.
std::string CleanText(std::u16string_view text);

// What the document holds beyond the paragraphs and tables of its main text, as a short
// description ("footnotes", "headers or footers", "comments", "endnotes", "text boxes",
// "pictures or objects"), or "" when it holds nothing more. A reader that keeps only text can
// refuse such a document instead of opening it in part.
std::string ContentBeyondText(const Fib& fib, const MainText& text);

// The document as paragraphs and tables, for a reader of its content.
// A paragraph mark inside a cell, like a line break, stands in the cell's text as CR LF.
struct WordBlock {
    bool isTable = false;
    std::string text;                            // a paragraph's text, cleaned
    std::vector<std::vector<std::string>> rows;  // a table's cells, cleaned
};
std::vector<WordBlock> SplitBlocks(const MainText& text);

// The document's first table that holds a row, or nullptr: whatever stands before it is no
// part of it.
const WordBlock* FirstTable(const std::vector<WordBlock>& blocks);

// A header cell's text as a field name: each of its line ends (paragraph marks and line breaks,
// CR LF) read as a blank, and leading and trailing blanks and tabs trimmed.
std::string CellFieldName(std::string_view cell);

// A whole document file: the compound file, its "WordDocument" stream, the FIB, the table
// stream it names and the main text. False with a plain reason when the file is no compound
// file, lacks a stream, is encrypted or does not add up.
bool ReadWordDocument(std::string fileBytes, Fib& fib, MainText& text, std::string& why);

}  // namespace stg
