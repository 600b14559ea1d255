/*
 * Reads products from the random-access product file and keeps the current one in gLayout,
 * together with the paper size and feed offset derived from it. Opening, checking the header and
 * reading a record each report their own failures. A bad header or an impossible record ends the
 * run through RefuseProductFile, which never returns. ConvertProductLayout turns a layout a
 * quarter turn. SetPaperSize and ComputeCenterOffset read gLayout, so they must run after it holds
 * the product.
 */
#include "engine/Products.h"

#include <cmath>

#include "engine/Length.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace kelto {

LabelLayout gLayout;
bool gLandscape = false;
float gPaperWidth = 0;
float gPaperHeight = 0;
float gFeedOffset = 0;
float gFeedWidthDiff = 0;

namespace {

std::string gProductFileVersion;

// Text 1618 & file & 1612 with the exclamation icon, then the end of the run.
[[noreturn]] void RefuseProductFile(const std::string& fileName) {
    forms::MsgBox(GetResStringAround(1618, fileName, 1612), forms::vbExclamation);
    ShutDownWizard();
}

// Errors on closing are swallowed, so closing after a failed read cannot raise a second error over
// the first.
void CloseQuietly(int fileNo) {
    try {
        rt::FileClose(fileNo);
    } catch (const rt::RtError&) {
    }
}

}  // namespace

int OpenProductFile(const std::string& path) {
    int fileNo = 0;
    try {
        fileNo = rt::FreeFile();
        // Read access: a missing file is an error, never an empty new one.
        rt::FileOpen(fileNo, path, rt::OpenMode::Random, kProductRecordLength, rt::OpenAccess::Read);
    } catch (const rt::RtError& e) {
        binFileErrMsg(e.number, path);
        return 0;
    }
    return fileNo;
}

bool CheckProductFileHeader(int fileNo, const std::string& fileName) {
    bool passed = false;
    try {
        gLayout = UnpackLayout(rt::GetRecord(fileNo, 1));
        // A header cut short is no header, whatever its first bytes hold.
        passed = rt::Lof(fileNo) >= kProductRecordLength &&
                 gLayout.Name.find("Kelto Pellaren") != std::string::npos && gLayout.Code.rfind("3.", 0) == 0;
    } catch (const rt::RtError&) {
        passed = false;
    }
    // The function returns True only on this path: any failed check ends the run inside
    // RefuseProductFile.
    if (!passed) RefuseProductFile(fileName);
    // The version is fixed at "3.", the only code prefix the check accepts.
    gProductFileVersion = "3.";
    return true;
}

std::string GetProductFileVersion() { return gProductFileVersion; }

bool ReadProductRecord(int recNo, LabelLayout& layout) {
    std::string path = gAppPath + gProductFile;
    if (!FileExists(path, true)) ShutDownWizard();
    int fileNo = OpenProductFile(path);
    if (fileNo == 0) return false;

    LabelLayout read;
    bool inside = false;
    try {
        // Record 1 is the header, so products are records 2 up to the count of whole records: a
        // 3100-byte file holds products 2 to 10.
        std::int64_t records = rt::Lof(fileNo) / kProductRecordLength;
        inside = recNo >= 2 && recNo <= records;
        if (inside) read = UnpackLayout(rt::GetRecord(fileNo, recNo));
    } catch (const rt::RtError& e) {
        CloseQuietly(fileNo);
        binFileErrMsg(e.number, path);
        return false;
    }
    // The file is closed before the checks, because RefuseProductFile does not return.
    CloseQuietly(fileNo);
    if (!inside || !CheckLayoutValues(read).empty()) RefuseProductFile(path);
    layout = read;
    return true;
}

void ConvertProductLayout(LabelLayout& layout) {
    const LabelLayout old = layout;
    layout.SheetWidth = old.SheetHeight;
    layout.SheetHeight = old.SheetWidth;
    layout.LabelWidth = old.LabelHeight;
    layout.LabelHeight = old.LabelWidth;
    layout.HorzPitch = old.VertPitch;
    layout.VertPitch = old.HorzPitch;
    layout.Across = old.Down;
    layout.Down = old.Across;
    layout.Flags = static_cast<std::int16_t>(old.Flags ^ kFlagLandscape);

    // (count - 1) as a 16-bit integer, the rest in single precision.
    const float acrossGaps = static_cast<std::int16_t>(old.Across - 1);
    const float downGaps = static_cast<std::int16_t>(old.Down - 1);
    // Only a landscape layout that is not a folded card is turned back to portrait; folded cards
    // and portrait layouts take the turn to landscape.
    if ((old.Flags & kFlagLandscape) != 0 && (old.QuestionBits & kAskFoldedCard) == 0) {
        // Back from landscape: the old right margin becomes the top margin.
        layout.LeftMargin = old.TopMargin;
        // Example: SheetWidth 11, LeftMargin 0.5, Across 3, HorzPitch 3.5 and LabelWidth 3 give a
        // top margin of 11 - (0.5 + 7 + 3) = 0.5.
        layout.TopMargin = old.SheetWidth - (old.LeftMargin + acrossGaps * old.HorzPitch + old.LabelWidth);
        layout.InnerLeft = old.InnerTop;
        layout.InnerRight = old.InnerBottom;
        layout.InnerTop = old.InnerRight;
        layout.InnerBottom = old.InnerLeft;
    } else {
        // To landscape: the old bottom margin becomes the left margin (the top margin for
        // mini sheets, whose bottom margin is that of the whole sheet).
        if ((gLayout.QuestionBits & kAskMiniSheets) != 0) {
            layout.LeftMargin = old.TopMargin;
        } else {
            layout.LeftMargin =
                old.SheetHeight - (old.TopMargin + downGaps * old.VertPitch + old.LabelHeight);
        }
        layout.TopMargin = old.LeftMargin;
        layout.InnerLeft = old.InnerBottom;
        layout.InnerRight = old.InnerTop;
        layout.InnerTop = old.InnerLeft;
        layout.InnerBottom = old.InnerRight;
    }
}

void SetPaperSize() {
    gLandscape = (gLayout.Flags & kFlagLandscape) != 0;
    // The region is the third and fourth characters of the file name. Any region other than US and
    // A4 leaves the paper size as it was.
    std::string region = rt::UCase(gProductFile.size() > 2 ? gProductFile.substr(2, 2) : std::string());
    if (region == "US") {
        gPaperWidth = gLandscape ? 11.0f : 8.5f;
        gPaperHeight = gLandscape ? 8.5f : 11.0f;
    } else if (region == "A4") {
        gPaperWidth = gLandscape ? 11.693f : 8.267f;
        gPaperHeight = gLandscape ? 8.267f : 11.693f;
    }
}

bool ComputeCenterOffset() {
    SetPaperSize();
    if (!gLandscape) {
        gFeedOffset = gPaperWidth - gLayout.SheetWidth;
    } else {
        gFeedOffset = gPaperHeight - gLayout.SheetHeight;
        gFeedWidthDiff = gPaperWidth - gLayout.SheetWidth;
    }
    // Half the spare width (the spare height in landscape) centres the sheet: paper 8.5 and sheet
    // 4 give an offset of 2.25 and True. A sheet that fills or exceeds the paper gives 0 and
    // False. gFeedWidthDiff is set only in landscape.
    if (gFeedOffset > 0) {
        gFeedOffset = gFeedOffset / 2;
        return true;
    }
    gFeedOffset = 0;
    return false;
}

int GetPreviewZoom(float width, float height) {
    // Twips as whole numbers, halves to even, clamped so that no size can overflow.
    const double w = static_cast<double>(TwipsEven(width));
    const double h = static_cast<double>(TwipsEven(height));
    int zoomW = 100;
    // Example: 6 x 2 inches are 8640 x 2880 twips, so zoomW is int(61.28) = 61 and zoomH stays
    // 100, which gives 61; the cast cuts towards zero.
    if (w > 5295) zoomW = static_cast<int>(5295.0 / w * 100.0);
    int zoomH = 100;
    if (h > 3495) zoomH = static_cast<int>(3495.0 / h * 100.0);
    int zoom = zoomW < zoomH ? zoomW : zoomH;
    // A huge clamped size would give 0, hence the floor of 1.
    return zoom < 1 ? 1 : zoom;
}

void ResetProductState() {
    gLayout = LabelLayout{};
    gLandscape = false;
    gPaperWidth = 0;
    gPaperHeight = 0;
    gFeedOffset = 0;
    gFeedWidthDiff = 0;
    gProductFileVersion.clear();
}

}  // namespace kelto
