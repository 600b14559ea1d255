// The rich-text model of the editor kit: the text of one editor window as a stream of
// characters, each with a character format, in the manner of the kit's own buffer.
//
// - Every position of the stream is one character; absolute positions count from 0. A line is
//   a run of characters ended by a paragraph end (kParaChar), a cell end (kCellChar) or a row
//   end (kRowChar, a line of its own); lines are numbered from 0 and there is no soft wrap.
// - The stream always ends with a paragraph end: an empty model is one empty paragraph.
// - The character format of each character is an index into the model's font table
//   (CharFormat; equal formats share one index, index 0 is the default font). A picture is one
//   kPictureChar whose format names its picture.
// - A line end carries its paragraph's flags (kParaCentre, kParaRight). Characters inside a
//   table carry their cell (1-based into Cells(), 0 outside tables); a row end carries its row.
// - Editing never removes a cell end or a row end, and, while protection is on, never changes
//   or inserts inside characters with kStyleProtected.
//
// The model knows nothing of windows, carets or RTF; the kit layers above keep the caret and
// the selection and write and read RTF.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ter {

// Character style bits.
constexpr int kStyleUnderline = 0x1;
constexpr int kStyleBold = 0x2;
constexpr int kStyleItalic = 0x4;
constexpr int kStyleProtected = 0x200;
// Paragraph bits.
constexpr int kParaCentre = 0x1;
constexpr int kParaRight = 0x2;
// Cell bit: the cell's text is centred vertically.
constexpr int kCellVertCentre = 0x1000;

// The special characters of the stream.
constexpr char kParaChar = '\n';
constexpr char kCellChar = 21;
constexpr char kRowChar = 22;
constexpr char kPictureChar = 28;

// A colour as a Windows RGB value (red in the low byte).
using Rgb = std::uint32_t;

// The largest font size a character holds; every character holds at least 1 point.
constexpr int kMaxPoints = 1638;

struct CharFormat {
    std::string face = "Arial";
    int points = 10;  // 1 to kMaxPoints
    int style = 0;
    Rgb color = 0;
    int charset = 0;
    int picture = 0;  // the picture of a kPictureChar, else 0
    bool operator==(const CharFormat&) const = default;
};

struct Cell {
    int row = 0;       // 1-based into Rows()
    int width = 1440;  // twips
    int margin = 0;    // twips, left and right
    int flags = 0;     // kCellVertCentre
};

struct Row {
    int table = 0;   // tables are numbered by their first row; rows of one table share it
    int height = 0;  // twips; negative: exactly that height, 0: as high as its text
};

// The largest picture the kit lays out, each way: 22 inches, the largest paper. AddPicture
// bounds a picture's size to 0..kLargestPictureTwips, so sums of sizes stay far from the int
// limit.
constexpr int kLargestPictureTwips = 31680;

struct Picture {
    int format = 0;
    std::string data;
    int width = 0;  // twips
    int height = 0;
};

struct Char {
    char c = kParaChar;
    int font = 0;
    int para = 0;  // paragraph flags, on line ends
    int cell = 0;  // 1-based into Cells(), 0 outside tables
    int row = 0;   // on a row end: 1-based into Rows()
};

class Model {
public:
    Model();

    // ---- Reading ----
    int Size() const { return static_cast<int>(chars_.size()); }
    const Char& At(int pos) const { return chars_.at(static_cast<std::size_t>(pos)); }
    const std::vector<Char>& Chars() const { return chars_; }
    const std::vector<CharFormat>& Fonts() const { return fonts_; }
    const CharFormat& Font(int id) const;
    const std::vector<Cell>& Cells() const { return cells_; }
    const std::vector<Row>& Rows() const { return rows_; }
    const Picture* PictureOf(int id) const;
    static bool IsLineEnd(char c) { return c == kParaChar || c == kCellChar || c == kRowChar; }

    int LineCount() const;
    // The first position of a line; Size() beyond the last.
    int LineStart(int line) const;
    // The position of the line's end character.
    int LineEnd(int line) const;
    int LineOf(int pos) const;
    // (line, column) of a position, and back (clamped to the line's end).
    void RowCol(int pos, int& line, int& column) const;
    int Abs(int line, int column) const;
    // The first and last position (its cell end) of the cell that holds pos; false outside.
    bool CellRange(int pos, int& first, int& cellEnd) const;
    // The cell end of cell (table, row, column) counted in document order; -1 when absent.
    int FindCell(int table, int row, int column) const;
    // The number of the table that holds pos (0 first), -1 outside tables.
    int TableAt(int pos) const;
    bool Protected(int pos) const;
    // Insertion at pos would land inside protected text (both neighbours protected).
    bool InsideProtected(int pos) const;
    bool RangeProtected(int from, int to) const;

    // ---- Fonts ----
    int AddFont(const CharFormat& f);

    // ---- Editing (false when refused and nothing changed) ----
    // Inserts text (LF, CR and CR LF make paragraph ends) with one format. The new paragraph
    // ends take the flags of the paragraph they split.
    bool Insert(int pos, const std::string& text, int font);
    // Inserts characters carrying their own formats and paragraph flags (cell and row are
    // taken from the place).
    bool InsertChars(int pos, std::vector<Char> chars);
    // Removes [from, to) except cell and row ends.
    bool Erase(int from, int to);
    // A table of rows x columns at the start of pos's line (a paragraph end first when pos is
    // not at the start of its line); each cell one empty paragraph. Refused inside a table.
    // Returns the position of the first cell's end, -1 when refused.
    int CreateTable(int pos, int rows, int columns, int cellWidth);
    int AddPicture(const Picture& p);
    void SetFont(int pos, int font) { chars_.at(static_cast<std::size_t>(pos)).font = font; }
    void SetParaFlags(int line, int flags);
    Cell& CellAt(int id) { return cells_.at(static_cast<std::size_t>(id - 1)); }
    Row& RowAt(int id) { return rows_.at(static_cast<std::size_t>(id - 1)); }
    // One empty paragraph; font 0 is the default font.
    void Clear(const CharFormat& defaultFont = CharFormat{});

    bool protection = false;  // the protection lock: protected characters refuse changes

private:
    std::vector<Char> chars_;
    std::vector<CharFormat> fonts_;
    std::vector<Cell> cells_;
    std::vector<Row> rows_;
    std::vector<Picture> pictures_;
};

}  // namespace ter
