// The label document: header, the sheet's geometry as table rows (label table, tent cards)
// or text boxes (tab pages), the hand-over of finished sheets to the own merge, the end.
#include "engine/builder/RTF.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/Length.h"
#include "engine/Registry.h"
#include "engine/builder/RTF_Internal.h"
#include "engine/builder/RTF_Mrg.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/rtf/escape.h"
#include "platform/rtf/token.h"
#include "platform/rtf/writer.h"
#include "platform/runtime/conv.h"
#include "platform/system/locale.h"

namespace kelto {

std::string gSheetFontTable;
std::string gFramePrefix;

namespace {

const std::string kNul(1, '\0');

const std::string kFixedColorTable =
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue255;"
    "\\red0\\green255\\blue255;"
    "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
    "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
    "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;"
    "\\red192\\green192\\blue192;}";

std::string N(long v) { return std::to_string(v); }

// The smallest spacing of the label style that is written as a multiple of a line (10 points).
constexpr long kLeastSpacingMultiple = 200;

// Program text inside RTF: "\", "{" and "}" escaped, bytes above 0x7F and control characters
// (line breaks and tabs too) as "\'hh".
std::string EscapeText(std::string_view text) {
    return rtf::Escape(text, {.lineBreak = std::nullopt, .tab = std::nullopt});
}

void PaperCodeFor(float paperWidth, int& code, bool& landscape) {
    code = 1;
    landscape = false;
    if (paperWidth == 8.5f) {
        code = 1;
    } else if (paperWidth == 11.0f) {
        code = 1;
        landscape = true;
    } else if (paperWidth == 8.267f) {
        code = 9;
    } else if (paperWidth == 11.693f) {
        code = 9;
        landscape = true;
    }
}

// Centring digits of the k-th label row of a kind: the row's own digits for many different
// labels, else the first digit for every label.
std::string RowCentring(const std::string& digits, int across, int k, bool multi) {
    if (multi) {
        std::size_t from = static_cast<std::size_t>(across) * static_cast<std::size_t>(k - 1);
        return from < digits.size() ? digits.substr(from, static_cast<std::size_t>(across)) : std::string();
    }
    return digits.empty() ? std::string() : std::string(static_cast<std::size_t>(across), digits[0]);
}

void AppendRowStart(std::string& out, long twips) {
    out += "\\trowd \\trgaph0\\trrh-";
    out += N(twips);
    out += "\\trkeep ";
}

// The cells every row of a table shares.
struct TableCells {
    int count = 0;         // label and gap cells: odd cells are labels, even cells gaps
    float labelWidth = 0;  // inches
    float gapWidth = 0;    // between two labels of a row
    float gap2Width = 0;   // every fourth cell when above 0 (between tent cards)
    std::string prefix;    // frame-position words of every paragraph ("" outside the frame layout)
    float fontSize = 0;    // points: the first row sets it
};

// One row of a table.
struct RowSpec {
    int number = 1;                       // from 1
    float height = 0;                     // inches
    bool gap = false;                     // a gap row: left out when it has no height
    std::string_view centring;            // a digit a label cell: "1" centres it vertically
    std::vector<std::string_view> texts;  // the label cells' texts in order (fewer: empty cells)
    // The texts come from the builder's own writers (prepared lists, merge fields): balanced
    // by construction, they are written as they stand; any other text is written through a
    // Writer of its own cell, so its groups close inside the cell whatever it holds.
    bool textsBalanced = false;
};

void AppendCellDefs(std::string& out, const TableCells& cells, std::string_view centring) {
    const long lw = Twips(cells.labelWidth), gw = Twips(cells.gapWidth), g2w = Twips(cells.gap2Width);
    long edge = 0;
    int label = 0;
    for (int i = 1; i <= cells.count; ++i) {
        char align = 'c';
        if (i % 2 == 1) {
            edge += lw;
            ++label;
            align = static_cast<std::size_t>(label) <= centring.size() &&
                            centring[static_cast<std::size_t>(label) - 1] == '1'
                        ? 'c'
                        : 't';
        } else {
            edge += (i % 4 == 0 && cells.gap2Width > 0) ? g2w : gw;
        }
        out += "\\clvertal";
        out += align;
        if (gTentCard) out += i % 2 == 0 ? "\\cltxlrtb " : i % 4 == 1 ? "\\cltxtbrl " : "\\cltxbtlr ";
        out += "\\cellx";
        out += N(edge);
    }
}

// Writes the rows of one table. The paragraph words and the cell definitions of each centring
// are formatted once and used again by every row that shares them.
class TableWriter {
public:
    explicit TableWriter(TableCells cells) : cells_(std::move(cells)) {
        paragraph_ = "\\pard\\plain \\s1\\intbl" + cells_.prefix;
        firstRow_ = paragraph_ + "\\fs" + N(FloorClamped(cells_.fontSize * 2)) + "\\cgrid ";
    }

    // One row: a gap row of no height is left out (a height of 0 means "automatic" to a word
    // processor); a text row keeps at least one twip.
    void Row(std::string& out, const RowSpec& row) {
        long twips = Twips(row.height);
        if (twips <= 0) {
            if (row.gap) return;
            twips = 1;
        }
        AppendRowStart(out, twips);
        out += CellDefs(row.centring);
        Cells(out, row.number, row.texts, row.textsBalanced);
        out += RTF_RowEnd();
    }

    // The paragraphs of one row: label cells take the texts in turn; the first row also sets
    // the font size. Text right after the paragraph's last word is kept apart from it.
    void Cells(std::string& out, int rowNumber, const std::vector<std::string_view>& texts,
               bool textsBalanced) {
        const std::string& first = rowNumber == 1 ? firstRow_ : paragraph_;
        if (cells_.count < 1) out += first;
        std::size_t next = 0;
        for (int i = 1; i <= cells_.count; ++i) {
            if (i % 2 == 1) {
                const std::string_view text = next < texts.size() ? texts[next++] : std::string_view();
                if (textsBalanced) {
                    if (i == 1) out += first;
                    if (i == 1 && !text.empty() && rtf::JoinsWord(text[0]) && rtf::EndsInOpenWord(first))
                        out += ' ';
                    out += text;
                } else {
                    rtf::Writer cell(out);
                    if (i == 1) cell.Raw(first);
                    cell.Raw(text);
                }
            } else {
                out += paragraph_;
            }
            out += "{\\cell }";
        }
    }

    const std::string& CellDefs(std::string_view centring) {
        for (const auto& [c, defs] : defs_)
            if (c == centring) return defs;
        if (defs_.size() >= 8) defs_.clear();  // rows of many different centrings: no reuse
        std::string defs;
        AppendCellDefs(defs, cells_, centring);
        defs_.emplace_back(std::string(centring), std::move(defs));
        return defs_.back().second;
    }

private:
    TableCells cells_;
    std::string paragraph_, firstRow_;
    std::vector<std::pair<std::string, std::string>> defs_;  // centring and its cell definitions
};

// The data labels of the own merge: the first uses the record the merge opened with, every
// later one reads the next record first; a repeated label takes the current record again.
struct OwnMerge {
    std::string block;
    bool firstLabel = true;
    bool readOnSheet = false;
    bool afterBreak = false;  // the sheet being laid out follows a section break

    std::string Label(bool repeat) {
        if (!repeat) {
            if (!firstLabel) RTF_MrgReadNext();
            firstLabel = false;
            readOnSheet = true;
        }
        std::string text = RTF_MrgSubstitute(block);
        while (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
};

// After a sheet of the own merge: hand it over; true when another sheet follows. A sheet after
// a section break also breaks the page before its first paragraph: the section break starts
// the new page, but LibreOffice hangs that page start on a paragraph in the last row of the
// section's table instead of before the table, and runs the sheet on below the last one. At
// the top of a page the break adds no page.
bool HandOverSheet(std::string& sheet, OwnMerge& merge) {
    if (merge.afterBreak) {
        const std::string_view firstParagraph = "intbl";
        const std::size_t at = rtf::FindWord(sheet, firstParagraph);
        if (at != rtf::npos) sheet.insert(at + 1 + firstParagraph.size(), "\\pagebb");
    }
    RTF_MrgWrite(sheet);
    sheet.clear();
    if (RTF_MrgEndOfData() || !merge.readOnSheet) return false;
    RTF_MrgWrite(kMrgSectionBreak);
    merge.readOnSheet = false;
    merge.afterBreak = true;
    return true;
}

// The sheet's geometry in inches.
struct SheetGeometry {
    float labelCellWidth = 0;  // a label's text cell: the label less its inner left and right margins
    float gapCellWidth = 0;    // between two labels of a row, inner margins included
    float labelRowHeight = 0;  // a label's text row (half of what is left with a return address)
    float gapRowHeight = 0;    // between two label rows, inner margins included
    float left = 0, top = 0;   // the first text cell's edges on the page
    int sheets = 1;            // label grids on the page: 2 with mini sheets
};

// What the label cells of a sheet hold, and how each label takes its text.
struct SheetTexts {
    std::string_view from, to;  // prepared lists: return addresses, labels
    std::string_view first;     // the word processor's merge: the sheet's first label
    std::string_view fromCentring, toCentring;
    bool multi = false;       // many different labels: each label takes the next text
    bool merge = false;       // a data source is given
    OwnMerge* own = nullptr;  // the own merge, while it runs
};

// The label table of one sheet appended to doc (or, during the own merge, of every sheet,
// handed over as each is done).
void LabelTable(std::string& doc, const LabelLayout& rec, const SheetGeometry& g, const SheetTexts& t) {
    const int across = std::max<int>(rec.Across, 0);
    TableCells cells;
    cells.count = 2 * across - 1;
    cells.labelWidth = g.labelCellWidth;
    cells.gapWidth = g.gapCellWidth;
    cells.prefix = gFramePrefix;
    cells.fontSize = rec.FontSize;
    const int rows = gRALabel ? 4 * rec.Down * g.sheets - 1 : 2 * rec.Down * g.sheets - 1;
    const int middleGap = gRALabel ? 2 * rec.Down * g.sheets : rec.Down * g.sheets;
    const float middleHeight = 2 * rec.TopMargin + rec.InnerTop + rec.InnerBottom;
    const std::string gapCentring(static_cast<std::size_t>(across), '1');
    const std::string_view fromFirst = TextList::First(t.from), toFirst = TextList::First(t.to);
    const std::string_view firstFirst = TextList::First(t.first);

    TableWriter table(cells);
    TextList fromList(t.from), toList(t.to);
    std::vector<std::string> merged;  // the own merge's texts of a row
    // Room for a sheet: the rows' words and the texts.
    const std::size_t labels =
        static_cast<std::size_t>(across) * static_cast<std::size_t>(std::max<int>(rows, 0));
    const std::size_t textBytes =
        t.multi ? t.from.size() + t.to.size() : labels * (fromFirst.size() + toFirst.size());
    doc.reserve(doc.size() + textBytes + labels * (80 + cells.prefix.size()) + 200);
    RowSpec row;  // one row after the other, its list of texts used again
    do {
        int kFrom = 0, kTo = 0;
        for (int r = 1; r <= rows; ++r) {
            enum { ReturnRow, AddressRow, PartGapRow, GapRow } kind;
            if (gRALabel) {
                int m = r % 4;
                kind = m == 1 ? ReturnRow : m == 2 ? PartGapRow : m == 3 ? AddressRow : GapRow;
            } else {
                kind = r % 2 == 1 ? AddressRow : GapRow;
            }
            row.number = r;
            row.gap = false;
            row.textsBalanced = false;
            row.texts.clear();
            if (kind == GapRow || kind == PartGapRow) {
                row.gap = true;
                row.height = kind == PartGapRow
                                 ? rec.PartGap
                                 : (g.sheets == 2 && r == middleGap ? middleHeight : g.gapRowHeight);
                row.centring = gapCentring;
                table.Row(doc, row);
                continue;
            }
            row.height = g.labelRowHeight;
            row.textsBalanced = kind == ReturnRow || t.own == nullptr;
            std::string centring;
            std::string rowTexts;  // the word processor's merge: the row's texts, for NEXT removal
            if (kind == ReturnRow) {
                ++kFrom;
                centring = RowCentring(std::string(t.fromCentring), across, kFrom, t.multi);
                for (int c = 1; c <= across; ++c) row.texts.push_back(t.multi ? fromList.Next() : fromFirst);
            } else {
                ++kTo;
                centring = RowCentring(std::string(t.toCentring), across, kTo, t.multi);
                merged.clear();
                merged.reserve(static_cast<std::size_t>(across));
                for (int c = 1; c <= across; ++c) {
                    bool repeat = gDuplicateLabels && c % 2 == 0;
                    if (t.multi) {
                        row.texts.push_back(toList.Next());
                    } else if (!t.merge) {
                        row.texts.push_back(toFirst);
                    } else if (t.own) {
                        merged.push_back(t.own->Label(repeat && !gRALabel));
                        row.texts.push_back(merged.back());
                    } else if (gRALabel) {
                        row.texts.push_back(toFirst);
                    } else {
                        row.texts.push_back((r == 1 && c == 1) || repeat ? firstFirst : toFirst);
                    }
                }
                // The sheet's first address row of the word processor's merge starts without NEXT.
                if (t.merge && !t.own && !t.multi && gRALabel && r == 3) {
                    for (std::string_view text : row.texts) rowTexts.append(text).push_back('\0');
                    RTF_TextDelNextRecord(rowTexts);
                    TextList cut(rowTexts);
                    for (auto& text : row.texts) text = cut.Next();
                }
            }
            row.centring = centring;
            table.Row(doc, row);
        }
    } while (t.own && HandOverSheet(doc, *t.own));
}

}  // namespace

std::string RTF_MakeLabel(LabelLayout rec, const std::string& sFromRTF, const std::string& sToRTF,
                          const std::string& sFromVertCtr, const std::string& sToVertCtr, bool bMerge) {
    forms::SetMousePointer(forms::vbHourglass);
    gFramePrefix.clear();
    const bool multi = gWizPath == 2 || gWizPath == 4;
    const int sheets = gMiniSheets ? 2 : 1;

    // The paper and feed values of this build; a tent card turns them with its layout.
    float paperWidth = gPaperWidth, paperHeight = gPaperHeight;
    float feedOffset = gFeedOffset, feedWidthDiff = gFeedWidthDiff;
    if (gTentCard) {
        ConvertProductLayout(rec);
        std::swap(paperWidth, paperHeight);
    }
    int code = 1;
    bool landscape = false;
    PaperCodeFor(paperWidth, code, landscape);
    if (gTentCard) {
        // The feed test was made on the unturned sheet: make it again for the turned one. An
        // offset of 0 (no feed shift wanted or needed) stays 0.
        float free = landscape ? paperHeight - rec.SheetHeight : paperWidth - rec.SheetWidth;
        if (landscape) feedWidthDiff = paperWidth - rec.SheetWidth;
        feedOffset = gFeedOffset > 0 && free > 0 ? free / 2 : 0;
    }

    SheetGeometry g;
    g.sheets = sheets;
    g.labelCellWidth = rec.LabelWidth - (rec.InnerLeft + rec.InnerRight);
    g.gapCellWidth = (rec.HorzPitch - rec.LabelWidth) + (rec.InnerLeft + rec.InnerRight);
    g.left = rec.LeftMargin + rec.InnerLeft;
    g.top = rec.TopMargin + rec.InnerTop;
    if (gRALabel) {
        g.labelRowHeight = (rec.LabelHeight - (rec.InnerBottom + rec.InnerTop + rec.PartGap)) / 2.0f;
    } else {
        g.labelRowHeight = rec.LabelHeight - (rec.InnerBottom + rec.InnerTop);
    }
    // Every label, also one with a return-address part, starts one pitch below the last.
    g.gapRowHeight = (rec.VertPitch - rec.LabelHeight) + (rec.InnerBottom + rec.InnerTop);
    if (gTentCard)
        g.left = rec.LeftMargin + ((rec.Flags & kFlagLandscape) != 0 ? rec.InnerLeft : rec.InnerRight);

    if (!landscape) {
        g.left += feedOffset;
    } else {
        g.top += feedOffset;
        g.left += feedWidthDiff;
    }

    float margL = g.left, margR = 0, margT = g.top, margB = 0;
    if (gTabMode) {
        margL = 2.75f, margR = 2.75f, margT = 1.0f, margB = 1.0f;
    } else if (gFrameLayout) {
        gFramePrefix = RTF_FramePosition(g.left, g.top);
        margL = 1.25f, margR = 1.25f, margT = 1.0f, margB = 1.0f;
    }

    gSheetFontTable = RTF_FontTable(rec);
    const std::string fromTexts = RTF_PrepareTexts(sFromRTF);
    std::string toTexts = RTF_PrepareTexts(sToRTF);

    const int bin = rec.ManualFeed != 0 ? 4 : 0;
    const std::string header = RTF_Header(code, landscape, margL, margR, margT, margB, bin, rec.FontSize);

    if (gTabMode) {
        if (!landscape) {
            g.top -= 0.02f;
            g.labelRowHeight += 0.04f;
        } else {
            g.left -= 0.02f;
            g.labelCellWidth += 0.04f;
        }
        std::string doc = header + RTF_MakeTextBoxPage(rec, g.left, g.top, g.labelCellWidth, g.labelRowHeight,
                                                       landscape, toTexts);
        forms::SetMousePointer(forms::vbDefault);
        return doc;
    }

    std::string firstTexts;
    OwnMerge ownMerge;
    SheetTexts texts;
    texts.multi = multi;
    texts.merge = bMerge;
    if (bMerge) {
        const int postnet = rt::Val(ReadProgramSetting("Use Postnet")) != 0 ? 1 : 0;
        if (RTF_MrgHandle() != 0) {
            toTexts = RTF_TextCvtToMrgBlock(toTexts, postnet);
            ownMerge.block = toTexts;
            texts.own = &ownMerge;
        } else {
            toTexts = RTF_TextCvtToWordMrgCodes(toTexts, postnet);
            firstTexts = toTexts;
            RTF_TextDelNextRecord(firstTexts);
        }
    }
    texts.from = fromTexts;
    texts.to = toTexts;
    texts.first = firstTexts;
    texts.fromCentring = sFromVertCtr;
    texts.toCentring = sToVertCtr;

    const bool own = texts.own != nullptr;
    std::string doc = own ? std::string() : header;
    if (own) RTF_MrgWrite(header);
    if (gTentCard) {
        doc += RTF_MakeAltLayout(rec, landscape, toTexts, sToVertCtr, multi, bMerge);
    } else {
        LabelTable(doc, rec, g, texts);
    }
    doc += RTF_DocEnd();
    if (own) {
        RTF_MrgWrite(doc);
        RTF_MrgCloseOutput();
        doc = header + RTF_DocEnd();
    }
    forms::SetMousePointer(forms::vbDefault);
    return doc;
}

std::string RTF_MakeAltLayout(const LabelLayout& rec, bool bLandscape, const std::string& sToTexts,
                              const std::string& sToVertCtr, bool bMultiText, bool bMerge) {
    const float W0 = rec.LabelWidth - (rec.InnerLeft + rec.InnerRight);
    float G, G2;
    if ((rec.Flags & kFlagLandscape) != 0) {
        G2 = rec.LabelWidth - 2 * (W0 + rec.InnerLeft);
        G = (rec.HorzPitch - rec.LabelWidth) + 2 * rec.InnerLeft;
    } else {
        G2 = rec.LabelWidth - 2 * (W0 + rec.InnerRight);
        G = (rec.HorzPitch - rec.LabelWidth) + 2 * rec.InnerRight;
    }
    const float H = rec.LabelHeight - (rec.InnerTop + rec.InnerBottom);
    const float R = (rec.VertPitch - rec.LabelHeight) + (rec.InnerTop + rec.InnerBottom);
    const int across = std::max<int>(rec.Across, 0);
    const int rows = 2 * rec.Down - 1;

    const bool own = bMerge && RTF_MrgHandle() != 0;
    std::string firstTexts;
    if (bMerge && !own) {
        firstTexts = sToTexts;
        RTF_TextDelNextRecord(firstTexts);
    }
    OwnMerge ownMerge;
    ownMerge.block = sToTexts;
    const std::string gapCentring(static_cast<std::size_t>(across), '1');
    const std::string oneDigit = std::to_string(std::abs(gToVertCtr)).substr(0, 1);
    const std::string_view toFirst = TextList::First(sToTexts), firstFirst = TextList::First(firstTexts);

    TableCells cells;
    cells.count = 4 * across - 1;
    cells.labelWidth = W0;
    cells.gapWidth = G;
    cells.gap2Width = G2;
    cells.fontSize = rec.FontSize;
    TableWriter table(cells);
    TextList toList(sToTexts);
    std::vector<std::string> merged;  // the own merge's texts of a row
    std::string doc;
    RowSpec row;  // one row after the other, its list of texts used again
    do {
        int k = 0;
        for (int r = 1; r <= rows; ++r) {
            row.number = r;
            row.gap = false;
            row.textsBalanced = false;
            row.texts.clear();
            if (r % 2 == 0) {
                row.height = R;
                row.gap = true;
                row.centring = gapCentring;
                table.Row(doc, row);
                continue;
            }
            ++k;
            std::string centring;
            if (bMultiText) {
                std::string digits = RowCentring(sToVertCtr, across, k, true);
                for (char d : digits) centring += std::string(2, d);
            } else {
                for (int i = 0; i < 2 * across; ++i) centring += oneDigit;
            }
            merged.clear();
            merged.reserve(static_cast<std::size_t>(across));
            // Each card's text twice, one for each half.
            auto twice = [&row](std::string_view text, std::string_view second) {
                row.texts.push_back(text);
                row.texts.push_back(second);
            };
            for (int c = 1; c <= across; ++c) {
                if (bMultiText) {
                    const std::string_view text = toList.Next();
                    twice(text, text);
                } else if (!bMerge) {
                    twice(toFirst, toFirst);
                } else if (own) {
                    merged.push_back(ownMerge.Label(false));
                    twice(merged.back(), merged.back());
                } else if (r == 1 && c == 1) {
                    twice(firstFirst, firstFirst);
                } else {
                    twice(toFirst, firstFirst);
                }
            }
            row.height = H;
            row.centring = centring;
            row.textsBalanced = !own;
            table.Row(doc, row);
        }
    } while (own && HandOverSheet(doc, ownMerge));
    return doc;
}

std::string RTF_Header(int iPaperCode, bool bLandscape, float sngMargL, float sngMargR, float sngMargT,
                       float sngMargB, int iBin, float sngFontSize) {
    int codePage = 1252, lcid = 1033;
    RTF_GetCodePageLocale(codePage, lcid);
    // The style's display name ends at a semicolon, so the name can hold none.
    const std::string styleName = EscapeText(ReplaceAll(GetResString(1010), ";", ""));
    std::string s =
        "{\\rtf1\\ansi\\ansicpg" + N(codePage) + "\\uc1 \\deff0 \\lang" + N(lcid) + "\\deflang" + N(lcid);
    s += gSheetFontTable;
    s += kFixedColorTable;
    s += "{\\stylesheet{\\nowidctlpar\\widctlpar\\adjustright \\f0\\fs20\\cgrid \\snext0 Normal;}"
         "{\\*\\cs10 \\additive Default Paragraph Font;}";
    // The label style's spacing: FontSize x 20 as a multiple of a line (240 is single). Below
    // 10 points that is too tight a line for the text: a reader shrinks the line and draws
    // its first line above the label's text area, so there the same number is written as an
    // at-least spacing in twips (the font's size), which never cuts the line.
    const long spacing = FloorClamped(sngFontSize * 20);
    s += "{\\s1\\sl" + N(spacing) + (spacing < kLeastSpacingMultiple ? "\\slmult0" : "\\slmult1") +
         "\\nowidctlpar\\widctlpar\\adjustright \\fs" + N(FloorClamped(sngFontSize * 2)) +
         "\\cgrid \\sbasedon0 \\snext1 " + styleName + ";}}";
    s += "\\psz" + N(iPaperCode);
    const long paperW = iPaperCode == 9 ? 11909 : 12240;
    const long paperH = iPaperCode == 9 ? 16834 : 15840;
    if (bLandscape) {
        s += "\\landscape\\paperw" + N(paperH) + "\\paperh" + N(paperW);
    } else {
        s += "\\paperw" + N(paperW) + "\\paperh" + N(paperH);
    }
    if (iBin != 0) s += "\\binfsxn" + N(iBin) + "\\binsxn" + N(iBin);
    s += "\\margl" + N(Twips(sngMargL)) + "\\margr" + N(Twips(sngMargR)) + "\\margt" + N(Twips(sngMargT)) +
         "\\margb" + N(Twips(sngMargB));
    s += "\\formshade\\viewkind1\\sectd \\sectdefaultcl ";
    return s;
}

std::string RTF_DocEnd() { return "\\pard \\adjustright {\\par }}"; }

std::string RTF_FontTable(const LabelLayout& record) {
    std::string face = TrimFixed(record.FontName);
    auto first = face.find_first_not_of(' ');
    face = first == std::string::npos ? std::string() : face.substr(first);
    if (face == "Arial" || face.empty()) return "{\\fonttbl{\\f0\\fswiss Arial;}}";
    if (face == "Times New Roman") return "{\\fonttbl{\\f0\\froman Times New Roman;}}";
    // Any other face starts the table too, so that the label fonts have a table to join.
    // A semicolon would end the entry early.
    return "{\\fonttbl{\\f0\\fnil " + EscapeText(ReplaceAll(face, ";", "")) + ";}}";
}

void GetPaperCode(int& iPaperCode, bool& bLandscape) { PaperCodeFor(gPaperWidth, iPaperCode, bLandscape); }

void RTF_GetCodePageLocale(int& iCodePage, int& iLCID) {
    iCodePage = sys::GetACP();
    iLCID = sys::UserLocaleId();
}

std::string RTF_RowStart(float sngHeight) {
    std::string s;
    AppendRowStart(s, Twips(sngHeight));
    return s;
}

std::string RTF_CellDefs(int iCells, float sngLabelWidth, float sngGapWidth, float sngGap2Width,
                         const std::string& sVertCtr) {
    TableCells cells;
    cells.count = iCells;
    cells.labelWidth = sngLabelWidth;
    cells.gapWidth = sngGapWidth;
    cells.gap2Width = sngGap2Width;
    std::string s;
    AppendCellDefs(s, cells, sVertCtr);
    return s;
}

std::string RTF_RowCells(int iRow, int iCells, const std::string& sTexts, const std::string& sPrefix,
                         float sngFontSize) {
    TableCells cells;
    cells.count = iCells;
    cells.prefix = sPrefix;
    cells.fontSize = sngFontSize;
    std::vector<std::string_view> texts;
    TextList list(sTexts);
    for (int i = 1; i <= iCells; i += 2) texts.push_back(list.Next());
    std::string s;
    TableWriter(cells).Cells(s, iRow, texts, false);
    return s;
}

std::string RTF_RowEnd() { return "\\pard\\plain \\intbl\\adjustright {\\row }"; }

std::string RTF_FramePosition(float sngLeft, float sngTop) {
    return "\\pvpg\\phpg\\posx" + N(Twips(sngLeft)) + "\\posy" + N(Twips(sngTop)) +
           "\\abslock\\dxfrtext187\\dfrmtxtx187\\dfrmtxty0";
}

namespace {

struct TextBox {
    long left, top, width, height;
    int shapeId, drawZ, zOrder;
    long textBoxId;
    std::string cellDef;
};

std::string RTF_MakeTextBox(const TextBox& b, const std::string& text) {
    const std::string table = "\\trowd \\trgaph0\\trrh-" + N(b.height) + "\\trkeep " + b.cellDef + "\\cellx" +
                              N(b.width) + "\\pard\\plain \\s1\\nowidctlpar\\widctlpar\\intbl\\adjustright " +
                              text +
                              "{\\cell }\\pard \\nowidctlpar\\widctlpar\\intbl\\adjustright {\\row }\\pard "
                              "\\nowidctlpar\\widctlpar\\adjustright {\\par }}";
    std::string s =
        "{\\lang1024 {\\shp{\\*\\shpinst\\shpleft" + N(b.left) + "\\shptop" + N(b.top) + "\\shpright" +
        N(b.left + b.width) + "\\shpbottom" + N(b.top + b.height) +
        "\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz" + N(b.zOrder) +
        "\\shplockanchor\\shplid" + N(b.shapeId) +
        "{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}"
        "{\\sp{\\sn lTxid}{\\sv " +
        N(b.textBoxId) +
        "}}{\\sp{\\sn dxTextLeft}{\\sv 0}}{\\sp{\\sn dyTextTop}{\\sv 0}}{\\sp{\\sn dxTextRight}{\\sv 0}}"
        "{\\sp{\\sn dyTextBottom}{\\sv 0}}{\\sp{\\sn WrapText}{\\sv 1}}{\\sp{\\sn fRotateText}{\\sv 1}}"
        "{\\sp{\\sn fFitShapeToText}{\\sv 0}}{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn lineColor}{\\sv "
        "16777215}}"
        "{\\sp{\\sn fLine}{\\sv 0}}{\\shptxt " +
        table + "}{\\shprslt{\\*\\do\\dobxpage\\dobypage\\dodhgt" + N(b.drawZ) + "\\dptxbx{\\dptxbxtext" +
        table + "\\dpx" + N(b.left) + "\\dpy" + N(b.top) + "\\dpxsize" + N(b.width) + "\\dpysize" +
        N(b.height) +
        "\\dpfillfgcr255\\dpfillfgcg255\\dpfillfgcb255\\dpfillbgcr255\\dpfillbgcg255\\dpfillbgcb255"
        "\\dpfillpat1\\dplinew15\\dplinecor255\\dplinecog255\\dplinecob255}}}}";
    return s;
}

}  // namespace

std::string RTF_MakeTextBoxPage(const LabelLayout& record, float sngLeft, float sngTop, float sngWidth,
                                float sngHeight, bool bLandscape, const std::string& sTexts) {
    const long hb = TwipsEven(sngHeight), wb = TwipsEven(sngWidth);
    // The three notes are looked up in the order they stand on the page.
    const std::string note1 = EscapeText(GetResString(1340));
    const std::string note2 = EscapeText(GetResString(1341));
    const std::string note3 = EscapeText(GetResString(1342));
    std::string s = "\\pard\\plain \\nowidctlpar\\widctlpar\\adjustright {\\fs24\\cgrid0 \\qj \\b \\cf6 " +
                    note1 + "\\cf0\\b0 \\par " + note2 + "\\par \\par " + note3 +
                    "\\par \\par \\par \\par \\par }";
    const int n = bLandscape ? record.Across : record.Down;
    const auto texts = RTF_TextListToArray(sTexts, n);
    TextBox box{};
    box.width = wb;
    box.height = hb;
    box.shapeId = 1025;
    box.drawZ = 8191;
    box.zOrder = 0;
    for (int k = 1; k <= n; ++k) {
        int index;
        if (!bLandscape) {
            index = k;
            box.left = TwipsEven(sngLeft);
            box.top = TwipsEven((k - 1) * record.VertPitch + sngTop);
            box.textBoxId = static_cast<long>(k) * 65536;
        } else {
            index = record.Across - k + 1;
            box.left = TwipsEven((index - 1) * record.HorzPitch + sngLeft);
            box.top = TwipsEven(sngTop);
            box.textBoxId = static_cast<long>(k) * 65536;
        }
        ++box.shapeId;
        ++box.drawZ;
        const bool centred = static_cast<std::size_t>(index) <= gMultVertCtrIndex.size() &&
                             gMultVertCtrIndex[static_cast<std::size_t>(index) - 1] == '1';
        box.cellDef =
            std::string("\\clvertal") + (centred ? "c" : "t") + (bLandscape ? "\\cltxlrtb " : "\\cltxtbrl ");
        std::string text = texts[static_cast<std::size_t>(index) - 1];
        s += RTF_MakeTextBox(box, text);
        ++box.zOrder;
        s += k < n ? "{\\par \\page }" : "{\\par }}";
    }
    if (n < 1) s += "{\\par }}";
    return s;
}

std::vector<std::string> RTF_TextListToArray(const std::string& sList, int n) {
    std::vector<std::string> arr(static_cast<std::size_t>(n > 0 ? n : 0));
    TextList list(sList);
    for (auto& item : arr) item = list.Next();
    return arr;
}

std::string RTF_PageSetupOnly(const std::string& sRTF) {
    auto at = sRTF.find("\\margb");
    if (at == std::string::npos) return "";
    auto next = sRTF.find('\\', at + 1);
    if (next == std::string::npos) return "";
    return sRTF.substr(0, next) + "\\par }";
}

void RTF_DebugToClipboard(const std::string& sRTF, const std::string& sTitle) {
    if (sRTF.empty()) return;
    ClipboardClear();
    ClipboardSetTextRetry(sRTF);
    forms::MsgBox("sRTF$ is in Clipboard (Text). " + sTitle, forms::vbOKOnly);
}

void ResetRtfState() {
    gSheetFontTable.clear();
    gFramePrefix.clear();
    ResetRtfTextState();
}

}  // namespace kelto
