// The label document: header, the sheet's geometry as table rows (label table, tent cards)
// or text boxes (tab pages), the hand-over of finished sheets to the own merge, the end.
#include "engine/builder/RTF.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/builder/RTF_Internal.h"
#include "engine/builder/RTF_Mrg.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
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

// Inches to twips: Int(x * 1440 + 0.5), the product in single precision. Kept within a range
// no sheet reaches, so that no value can overflow.
long Twips(float inches) {
    double t = std::floor(static_cast<double>(inches * 1440.0f) + 0.5);
    if (!(t > -1e8)) return -100000000L;
    if (t > 1e8) return 100000000L;
    return static_cast<long>(t);
}

// Inches to twips, rounded to the nearest whole number with halves to even.
long TwipsEven(float inches) {
    double t = static_cast<double>(inches * 1440.0f);
    if (!(t > -1e8)) return -100000000L;
    if (t > 1e8) return 100000000L;
    return static_cast<long>(rt::RoundEven(t));
}

// Int(x) of a single-precision value.
long IntOf(float x) {
    double t = std::floor(static_cast<double>(x));
    if (!(t > -1e8)) return -100000000L;
    if (t > 1e8) return 100000000L;
    return static_cast<long>(t);
}

std::string N(long v) { return std::to_string(v); }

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

// The first text of a list, with its Chr(0).
std::string FirstText(const std::string& list) {
    auto at = list.find('\0');
    return (at == std::string::npos ? list : list.substr(0, at)) + kNul;
}

// The next text of a list being worked through; an empty text once the list is used up.
std::string NextText(std::string& list) {
    if (list.empty()) return kNul;
    return CutToken(list, kNul) + kNul;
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

std::string PrepareTexts(const std::string& input) {
    std::string rest = input;
    std::string list;
    while (!rest.empty()) {
        std::string text = CutToken(rest, kNul);
        std::string body;
        if (!text.empty()) {
            std::string fonts, colors;
            RTF_TextSplit(text, fonts, colors, body);
            RTF_TextUpdateFont(fonts, body);
            RTF_TextUpdateColor(colors, body);
        }
        list += body;
        list += kNul;
    }
    return list;
}

std::string RowStartTwips(long twips) { return "\\trowd \\trgaph0\\trrh-" + N(twips) + "\\trkeep "; }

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
        return text + kNul;
    }
};

// One row: a gap row of no height is left out (a height of 0 means "automatic" to a word
// processor); a text row keeps at least one twip.
std::string Row(int iRow, float height, bool gapRow, int cells, float lw, float gw, float g2w,
                const std::string& centring, const std::string& texts, const std::string& prefix,
                float fontSize) {
    long twips = Twips(height);
    if (twips <= 0) {
        if (gapRow) return "";
        twips = 1;
    }
    return RowStartTwips(twips) + RTF_CellDefs(cells, lw, gw, g2w, centring) +
           RTF_RowCells(iRow, cells, texts, prefix, fontSize) + RTF_RowEnd();
}

// After a sheet of the own merge: hand it over; true when another sheet follows. A sheet after
// a section break also breaks the page before its first paragraph: the section break starts
// the new page, but LibreOffice hangs that page start on a paragraph in the last row of the
// section's table instead of before the table, and runs the sheet on below the last one. At
// the top of a page the break adds no page.
bool HandOverSheet(std::string& sheet, OwnMerge& merge) {
    if (merge.afterBreak) {
        const std::string firstParagraph = "\\intbl";
        auto at = sheet.find(firstParagraph);
        if (at != std::string::npos) sheet.insert(at + firstParagraph.size(), "\\pagebb");
    }
    RTF_MrgWrite(sheet);
    sheet.clear();
    if (RTF_MrgEndOfData() || !merge.readOnSheet) return false;
    RTF_MrgWrite(kMrgSectionBreak);
    merge.readOnSheet = false;
    merge.afterBreak = true;
    return true;
}

struct SheetGeometry {
    float W, G, H, R;
    int sheets;
};

// The label table of one sheet (or, during the own merge, of every sheet, handed over as
// each is done).
std::string LabelTable(const LabelLayout& rec, const SheetGeometry& g, const std::string& fromTexts,
                       const std::string& toTexts, const std::string& fromVertCtr,
                       const std::string& toVertCtr, bool multi, bool merge, bool own,
                       const std::string& firstTexts, OwnMerge& ownMerge) {
    const int across = std::max<int>(rec.Across, 0);
    const int cells = 2 * across - 1;
    const int rows = gRALabel ? 4 * rec.Down * g.sheets - 1 : 2 * rec.Down * g.sheets - 1;
    const int middleGap = gRALabel ? 2 * rec.Down * g.sheets : rec.Down * g.sheets;
    const float middleHeight = 2 * rec.TopMargin + rec.InnerTop + rec.InnerBottom;
    const std::string gapCentring(static_cast<std::size_t>(across), '1');

    std::string fromList = fromTexts, toList = toTexts;
    std::string doc;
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
            if (kind == GapRow || kind == PartGapRow) {
                float h =
                    kind == PartGapRow ? rec.PartGap : (g.sheets == 2 && r == middleGap ? middleHeight : g.R);
                doc += Row(r, h, true, cells, g.W, g.G, 0, gapCentring, "", gFramePrefix, rec.FontSize);
                continue;
            }
            std::string texts, centring;
            if (kind == ReturnRow) {
                ++kFrom;
                centring = RowCentring(fromVertCtr, across, kFrom, multi);
                for (int c = 1; c <= across; ++c) texts += multi ? NextText(fromList) : FirstText(fromTexts);
            } else {
                ++kTo;
                centring = RowCentring(toVertCtr, across, kTo, multi);
                for (int c = 1; c <= across; ++c) {
                    bool repeat = gDuplicateLabels && c % 2 == 0;
                    if (multi) {
                        texts += NextText(toList);
                    } else if (!merge) {
                        texts += FirstText(toTexts);
                    } else if (own) {
                        texts += ownMerge.Label(repeat && !gRALabel);
                    } else if (gRALabel) {
                        texts += FirstText(toTexts);
                    } else {
                        texts += (r == 1 && c == 1) || repeat ? FirstText(firstTexts) : FirstText(toTexts);
                    }
                }
                // The sheet's first address row of the word processor's merge starts without NEXT.
                if (merge && !own && !multi && gRALabel && r == 3) RTF_TextDelNextRecord(texts);
            }
            doc += Row(r, g.H, false, cells, g.W, g.G, 0, centring, texts, gFramePrefix, rec.FontSize);
        }
    } while (own && HandOverSheet(doc, ownMerge));
    return doc;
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

    SheetGeometry g{};
    g.sheets = sheets;
    g.W = rec.LabelWidth - (rec.InnerLeft + rec.InnerRight);
    g.G = (rec.HorzPitch - rec.LabelWidth) + (rec.InnerLeft + rec.InnerRight);
    float L0 = rec.LeftMargin + rec.InnerLeft;
    float T0 = rec.TopMargin + rec.InnerTop;
    if (gRALabel) {
        g.H = (rec.LabelHeight - (rec.InnerBottom + rec.InnerTop + rec.PartGap)) / 2.0f;
    } else {
        g.H = rec.LabelHeight - (rec.InnerBottom + rec.InnerTop);
    }
    // Every label, also one with a return-address part, starts one pitch below the last.
    g.R = (rec.VertPitch - rec.LabelHeight) + (rec.InnerBottom + rec.InnerTop);
    if (gTentCard) L0 = rec.LeftMargin + ((rec.Flags & kFlagLandscape) != 0 ? rec.InnerLeft : rec.InnerRight);

    if (!landscape) {
        L0 += feedOffset;
    } else {
        T0 += feedOffset;
        L0 += feedWidthDiff;
    }

    float margL = L0, margR = 0, margT = T0, margB = 0;
    if (gTabMode) {
        margL = 2.75f, margR = 2.75f, margT = 1.0f, margB = 1.0f;
    } else if (gFrameLayout) {
        RTF_FramePosition(L0, T0);
        margL = 1.25f, margR = 1.25f, margT = 1.0f, margB = 1.0f;
    }

    gSheetFontTable = RTF_FontTable(rec);
    std::string fromTexts = PrepareTexts(sFromRTF);
    std::string toTexts = PrepareTexts(sToRTF);

    const int bin = rec.ManualFeed != 0 ? 4 : 0;
    const std::string header = RTF_Header(code, landscape, margL, margR, margT, margB, bin, rec.FontSize);

    if (gTabMode) {
        if (!landscape) {
            T0 -= 0.02f;
            g.H += 0.04f;
        } else {
            L0 -= 0.02f;
            g.W += 0.04f;
        }
        std::string doc = header + RTF_MakeTextBoxPage(rec, L0, T0, g.W, g.H, landscape, toTexts);
        forms::SetMousePointer(forms::vbDefault);
        return doc;
    }

    bool own = false;
    std::string firstTexts;
    OwnMerge ownMerge;
    if (bMerge) {
        const int postnet = rt::Val(ReadProgramSetting("Use Postnet")) != 0 ? 1 : 0;
        if (RTF_MrgHandle() != 0) {
            toTexts = RTF_TextCvtToMrgBlock(toTexts, postnet);
            ownMerge.block = toTexts;
            own = true;
        } else {
            toTexts = RTF_TextCvtToWordMrgCodes(toTexts, postnet);
            firstTexts = toTexts;
            RTF_TextDelNextRecord(firstTexts);
        }
    }

    std::string doc = own ? std::string() : header;
    if (own) RTF_MrgWrite(header);
    if (gTentCard) {
        doc += RTF_MakeAltLayout(rec, landscape, toTexts, sToVertCtr, multi, bMerge);
    } else {
        doc += LabelTable(rec, g, fromTexts, toTexts, sFromVertCtr, sToVertCtr, multi, bMerge, own,
                          firstTexts, ownMerge);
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
    const int cells = 4 * across - 1;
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

    std::string toList = sToTexts;
    std::string doc;
    do {
        int k = 0;
        for (int r = 1; r <= rows; ++r) {
            if (r % 2 == 0) {
                doc += Row(r, R, true, cells, W0, G, G2, gapCentring, "", "", rec.FontSize);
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
            std::string texts;
            for (int c = 1; c <= across; ++c) {
                if (bMultiText) {
                    std::string t = NextText(toList);
                    texts += t + t;
                } else if (!bMerge) {
                    std::string t = FirstText(sToTexts);
                    texts += t + t;
                } else if (own) {
                    std::string t = ownMerge.Label(false);
                    texts += t + t;
                } else if (r == 1 && c == 1) {
                    texts += FirstText(firstTexts) + FirstText(firstTexts);
                } else {
                    texts += FirstText(sToTexts) + FirstText(firstTexts);
                }
            }
            doc += Row(r, H, false, cells, W0, G, G2, centring, texts, "", rec.FontSize);
        }
    } while (own && HandOverSheet(doc, ownMerge));
    return doc;
}

std::string RTF_Header(int iPaperCode, bool bLandscape, float sngMargL, float sngMargR, float sngMargT,
                       float sngMargB, int iBin, float sngFontSize) {
    int codePage = 1252, lcid = 1033;
    RTF_GetCodePageLocale(codePage, lcid);
    // The style's display name ends at a semicolon, so the name can hold none.
    const std::string styleName = RTF_Escape(ReplaceAll(GetResString(1010), ";", ""));
    std::string s =
        "{\\rtf1\\ansi\\ansicpg" + N(codePage) + "\\uc1 \\deff0 \\lang" + N(lcid) + "\\deflang" + N(lcid);
    s += gSheetFontTable;
    s += kFixedColorTable;
    s += "{\\stylesheet{\\nowidctlpar\\widctlpar\\adjustright \\f0\\fs20\\cgrid \\snext0 Normal;}"
         "{\\*\\cs10 \\additive Default Paragraph Font;}";
    s += "{\\s1\\sl" + N(IntOf(sngFontSize * 20)) + "\\slmult1\\nowidctlpar\\widctlpar\\adjustright \\fs" +
         N(IntOf(sngFontSize * 2)) + "\\cgrid \\sbasedon0 \\snext1 " + styleName + ";}}";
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
    return "{\\fonttbl{\\f0\\fnil " + RTF_Escape(ReplaceAll(face, ";", "")) + ";}}";
}

void GetPaperCode(int& iPaperCode, bool& bLandscape) { PaperCodeFor(gPaperWidth, iPaperCode, bLandscape); }

void RTF_GetCodePageLocale(int& iCodePage, int& iLCID) {
    iCodePage = sys::GetACP();
    iLCID = sys::UserLocaleId();
}

std::string RTF_RowStart(float sngHeight) { return RowStartTwips(Twips(sngHeight)); }

std::string RTF_CellDefs(int iCells, float sngLabelWidth, float sngGapWidth, float sngGap2Width,
                         const std::string& sVertCtr) {
    const long lw = Twips(sngLabelWidth), gw = Twips(sngGapWidth), g2w = Twips(sngGap2Width);
    std::string s;
    long edge = 0;
    int label = 0;
    for (int i = 1; i <= iCells; ++i) {
        char align = 'c';
        if (i % 2 == 1) {
            edge += lw;
            ++label;
            align = static_cast<std::size_t>(label) <= sVertCtr.size() &&
                            sVertCtr[static_cast<std::size_t>(label) - 1] == '1'
                        ? 'c'
                        : 't';
        } else {
            edge += (i % 4 == 0 && sngGap2Width > 0) ? g2w : gw;
        }
        s += "\\clvertal";
        s += align;
        if (gTentCard) s += i % 2 == 0 ? "\\cltxlrtb " : i % 4 == 1 ? "\\cltxtbrl " : "\\cltxbtlr ";
        s += "\\cellx" + N(edge);
    }
    return s;
}

std::string RTF_RowCells(int iRow, int iCells, const std::string& sTexts, const std::string& sPrefix,
                         float sngFontSize) {
    const std::string paragraph = "\\pard\\plain \\s1\\intbl" + sPrefix;
    std::string s = paragraph;
    if (iRow == 1) s += "\\fs" + N(IntOf(sngFontSize * 2)) + "\\cgrid ";
    std::string rest = sTexts;
    for (int i = 1; i <= iCells; ++i) {
        if (i % 2 == 1) {
            std::string text = rest.empty() ? std::string() : CutToken(rest, kNul);
            // Text right after a control word would join it: a blank keeps them apart.
            if (!text.empty() && text[0] != '\\' && text[0] != '{' && text[0] != '}' && !s.empty() &&
                (rtfscan::IsAlpha(s.back()) || rtfscan::IsDigit(s.back())))
                s += ' ';
            s += text;
        } else {
            s += paragraph;
        }
        s += "{\\cell }";
    }
    return s;
}

std::string RTF_RowEnd() { return "\\pard\\plain \\intbl\\adjustright {\\row }"; }

std::string RTF_FramePosition(float sngLeft, float sngTop) {
    gFramePrefix = "\\pvpg\\phpg\\posx" + N(Twips(sngLeft)) + "\\posy" + N(Twips(sngTop)) +
                   "\\abslock\\dxfrtext187\\dfrmtxtx187\\dfrmtxty0";
    return gFramePrefix;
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
    const std::string note1 = RTF_Escape(GetResString(1340));
    const std::string note2 = RTF_Escape(GetResString(1341));
    const std::string note3 = RTF_Escape(GetResString(1342));
    std::string s = "\\pard\\plain \\nowidctlpar\\widctlpar\\adjustright {\\fs24\\cgrid0 \\qj \\b \\cf6 " + note1 +
                    "\\cf0\\b0 \\par " + note2 + "\\par \\par " + note3 + "\\par \\par \\par \\par \\par }";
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
    std::string rest = sList;
    for (auto& item : arr) {
        if (rest.empty()) break;
        item = CutToken(rest, kNul);
    }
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
    ResetRtfInputs();
}

}  // namespace kelto
