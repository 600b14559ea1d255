// The word processor stand-in's document as its window shows it: a simple view of its RTF, read
// here and laid out on sheets of its paper size, independent of the editor kit.
//
// What the view reads: the page setup (\paperw \paperh \margl \margr \margt \margb; the RTF
// defaults where absent), paragraphs with their alignment, runs of text with their face, size,
// bold, italic, underline and colour, tables as rows of cells (\trowd \trleft \trrh \trgaph
// \cellx \clvertalc \intbl \cell \row, the row's definition taken as it stands at \row), and
// fields: a field shows its result (\fldrslt, an empty one showing nothing), or, when it has
// none, its code in braces ("{ BARCODE ... }", a field nested in the code showing as itself). A
// postal BARCODE field (its "\u" switch and a ZIP in its address) shows the ZIP's POSTNET bars,
// as the word processor draws them in its result. \page and \sect start a new sheet. Other
// pictures, headers, footers and the other destinations are left out. Damaged RTF is read as
// far as it goes, never failing.
//
// The layout: 15 twips a pixel at scale 1. Paragraphs wrap at word boundaries in their width;
// a row is as high as its tallest cell, at least or exactly its \trrh; a line or row that
// does not fit on the sheet begins the next one. Bars stand on the line's base line, in one
// piece, the line as high as they are at least. Cells are outlined as the word processor shows
// table gridlines; a vertically centred cell's text is centred in the row's height.
#pragma once
#include <QColor>
#include <QRectF>
#include <QSize>
#include <string>
#include <vector>

class QPainter;

namespace present {

struct DocRun {
    std::string text;  // Windows-1252
    std::string face = "Times New Roman";
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false;
    QColor color = Qt::black;
    bool fieldCode = false;  // the code of a field without a result
    // A bar code in the place of text (the text is empty): its bars, left to right, true a full
    // bar and false a half bar, in the word processor's measures.
    std::vector<bool> bars;
};

struct DocParagraph {
    std::vector<DocRun> runs;
    int align = 0;  // 0 left (and justified), 1 centred, 2 right
    std::string Text() const;
};

struct DocCell {
    int right = 0;  // \cellx: its right edge, twips from the left margin
    bool vcentre = false;
    std::vector<DocParagraph> paragraphs;
};

struct DocRow {
    int left = 0;    // \trleft, twips from the left margin
    int height = 0;  // \trrh: negative exactly, positive at least, 0 as its text
    int gap = 0;     // \trgaph: the space on each side of a cell's text
    std::vector<DocCell> cells;
};

struct DocBlock {
    bool isRow = false;
    bool newSheet = false;  // a page or section break comes before it
    DocParagraph paragraph;
    DocRow row;
};

struct SimpleDocument {
    int paperWidth = 12240, paperHeight = 15840;
    int marginLeft = 1800, marginRight = 1800, marginTop = 1440, marginBottom = 1440;
    std::vector<DocBlock> blocks;
};

SimpleDocument ReadSimpleDocument(const std::string& rtf);

// A document laid out on its sheets, painted at a scale (1: 15 twips a pixel), each sheet white
// on the window's grey, one below the other from the top left corner, gap pixels apart and
// from the edges.
class DocumentSheets {
public:
    DocumentSheets() = default;
    DocumentSheets(const SimpleDocument& doc, double scale, int gap);

    int SheetCount() const { return sheets_; }
    // The place of a sheet and of the cells on it (pixels in the painted area), and the size
    // of the whole painted area.
    QRectF SheetRect(int sheet) const;
    QSize Size() const;
    struct CellBox {
        int sheet;
        QRectF rect;
        std::string text;  // its paragraphs, CR LF between them
    };
    const std::vector<CellBox>& Cells() const { return cells_; }
    // Paints what lies in the painter's clip (without one, in its window).
    void Paint(QPainter& p) const;

private:
    struct Line {
        int sheet;
        QRectF rect;
        std::vector<DocRun> runs;  // the runs of this line only
        std::vector<double> xs;    // where each run starts
        double baseline = 0;       // from the line's top
    };
    double scale_ = 1;
    int gap_ = 0;
    QSize sheetSize_;
    int sheets_ = 1;
    std::vector<Line> lines_;
    std::vector<CellBox> cells_;
};

}  // namespace present
