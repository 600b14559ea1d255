// The label document builder: the chosen product and the typed label texts become one RTF
// document (header, one sheet as a table of label and gap cells, tent cards or tab text
// boxes, the end), with merge fields for the word processor's merge or the own merge's
// placeholders.
#pragma once
#include <string>
#include <vector>

#include "engine/PageState.h"
#include "engine/Products.h"

namespace kelto {

// ---- Module state ----
extern std::string gSheetFontTable;  // "{\fonttbl...}" of the document being built
extern std::string gFramePrefix;     // frame-position words of the frame layout, else ""

// The choices of the pages that the builder reads (gWizPath, gTabMode, gRALabel, ...) are in
// engine/PageState.h.

// The NEXT field that advances the word processor's merge to the next record.
inline const std::string kNextRecordField =
    "{\\field{\\*\\fldinst { NEXT }}{\\fldrslt {\\lang1024 <Next Record>}}}";

// ---- The document ----
// The whole document for record (a copy of the current layout), the return-address and label
// texts (editor RTF, each followed by Chr(0); a single text may lack it), their centring
// digits and whether a data source is given. During the own merge the sheets go to the merge
// output file and only the header and the document end are returned.
std::string RTF_MakeLabel(LabelLayout record, const std::string& sFromRTF, const std::string& sToRTF,
                          const std::string& sFromVertCtr, const std::string& sToVertCtr, bool bMerge);
// The header up to "\sectdefaultcl " (margins in inches, iBin 0 for no paper source, the
// product's font size in points for the label style).
std::string RTF_Header(int iPaperCode, bool bLandscape, float sngMargL, float sngMargR, float sngMargT,
                       float sngMargB, int iBin, float sngFontSize);
std::string RTF_DocEnd();
// The starting font table: the product's face as font 0.
std::string RTF_FontTable(const LabelLayout& record);
// Paper code (1 letter, 9 A4) and orientation of gPaperWidth.
void GetPaperCode(int& iPaperCode, bool& bLandscape);
void RTF_GetCodePageLocale(int& iCodePage, int& iLCID);
std::string RTF_RowStart(float sngHeight);
std::string RTF_CellDefs(int iCells, float sngLabelWidth, float sngGapWidth, float sngGap2Width,
                         const std::string& sVertCtr);
// One row's paragraphs: label cells take the Chr(0)-separated texts in turn; the first row
// also sets the product's font size.
std::string RTF_RowCells(int iRow, int iCells, const std::string& sTexts, const std::string& sPrefix,
                         float sngFontSize);
std::string RTF_RowEnd();
// The frame-position words that place the frame layout's table at (sngLeft, sngTop) inches.
std::string RTF_FramePosition(float sngLeft, float sngTop);
std::string RTF_MakeTextBoxPage(const LabelLayout& record, float sngLeft, float sngTop, float sngWidth,
                                float sngHeight, bool bLandscape, const std::string& sTexts);
std::vector<std::string> RTF_TextListToArray(const std::string& sList, int n);
std::string RTF_MakeAltLayout(const LabelLayout& record, bool bLandscape, const std::string& sToTexts,
                              const std::string& sToVertCtr, bool bMultiText, bool bMerge);
// The header up to its bottom margin, closed as a paragraph; "" without "\margb".
std::string RTF_PageSetupOnly(const std::string& sRTF);
void RTF_DebugToClipboard(const std::string& sRTF, const std::string& sTitle);

// ---- Label texts ----
void RTF_TextSplit(const std::string& sLabelRTF, std::string& sFontTbl, std::string& sColorTbl,
                   std::string& sBody);
void RTF_TextUpdateFont(const std::string& sFontTbl, std::string& sBody);
void RTF_TextUpdateColor(const std::string& sColorTbl, std::string& sBody);
void RTF_TextCarryFormat(std::string& sBody);
void RTF_FormatReset();
void RTF_FormatScan(const std::string& sRTF);
// sWord with its backslash ("\b"), sParam its number text ("" when it has none).
void RTF_FormatApplyWord(const std::string& sWord, const std::string& sParam);
std::string RTF_FormatToRTF();
std::string RTF_TextCvtToWordMrgCodes(const std::string& sRTF, int bPostnet);
void RTF_TextDelNextRecord(std::string& sRTF);

void ResetRtfState();

}  // namespace kelto
