// The product data file ("KT" & region & language & ".DAT" in the program folder) and the
// current layout: one 310-byte record per product, record 1 the file's header.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kelto {

// One product as the file stores it (packed little-endian, 310 bytes; see PackLayout).
// The text fields always hold exactly their stored width in bytes (blank padded).
struct LabelLayout {
    std::int32_t Reserved1 = 0;
    std::string Code = std::string(20, ' ');
    std::string Name = std::string(100, ' ');
    float SheetWidth = 0, SheetHeight = 0;
    float LeftMargin = 0, TopMargin = 0;
    float LabelWidth = 0, LabelHeight = 0;
    float HorzPitch = 0, VertPitch = 0;
    std::int16_t Across = 0, Down = 0;
    float InnerLeft = 0, InnerRight = 0, InnerTop = 0, InnerBottom = 0;
    std::int16_t Shape = 0;      // 0 rectangle, 1 rounded rectangle, 2 oval
    std::int16_t LabelKind = 0;  // 0 to 6; 6 tab dividers
    std::int16_t Reserved2 = 0;
    std::string FontName = std::string(50, ' ');
    float FontSize = 0;
    std::int16_t Reserved3 = 0, Reserved4 = 0;
    std::int16_t VertCenter = 0;
    std::int16_t DataFormat = 0;
    std::int16_t DefaultPath = 0;
    std::int16_t QuestionBits =
        0;                   // 1 mini sheets, 2 orientation, 4 return address, 8 tent card, 16 folded card
    std::int16_t Flags = 0;  // 1 duplicates, 2 frames, 4 no creation page, 8 POSTNET, 16 landscape
    std::int16_t TextCount = 0;
    float PartGap = 0;
    std::int16_t Reserved5 = 0;
    std::int32_t HelpTopic = 0;
    std::int16_t ManualFeed = 0;
    std::string Reserved6 = std::string(46, ' ');
};

constexpr int kProductRecordLength = 310;

// Widths of the stored text fields.
constexpr std::size_t kCodeWidth = 20;
constexpr std::size_t kNameWidth = 100;
constexpr std::size_t kFontNameWidth = 50;
constexpr std::size_t kReserved6Width = 46;

// Bits of Flags and QuestionBits.
constexpr std::int16_t kFlagDuplicate = 1;
constexpr std::int16_t kFlagFrames = 2;
constexpr std::int16_t kFlagNoCreationPage = 4;
constexpr std::int16_t kFlagPostnet = 8;
constexpr std::int16_t kFlagLandscape = 16;
constexpr std::int16_t kAskMiniSheets = 1;
constexpr std::int16_t kAskOrientation = 2;
constexpr std::int16_t kAskReturnAddress = 4;
constexpr std::int16_t kAskTentCard = 8;
constexpr std::int16_t kAskFoldedCard = 16;

// The stored form of a layout and back. PackLayout pads or cuts each text to its width;
// UnpackLayout reads any record (a short one as if filled with zero bytes).
std::string PackLayout(const LabelLayout& layout);
LabelLayout UnpackLayout(std::string_view record);

// A text field set to value, blank padded (or cut) to width.
std::string FixedText(std::string_view value, std::size_t width);
// A text field without its padding (trailing blanks and zero bytes).
std::string TrimFixed(std::string_view field);

// Empty when the record's values can describe a sheet; otherwise what is wrong with it:
// Across or Down outside 1 to 100, a length or size that is negative, not finite or above 1000.
std::string CheckLayoutValues(const LabelLayout& layout);

// ---- Current layout and paper ----
extern LabelLayout gLayout;
extern bool gLandscape;
extern float gPaperWidth, gPaperHeight;  // inches
extern float gFeedOffset;                // inches
extern float gFeedWidthDiff;             // inches

// Opens path for random access with 310-byte records on a free file number; 0 after
// binFileErrMsg when it cannot be opened.
int OpenProductFile(const std::string& path);
// Reads record 1 into gLayout; True when it is a product file header ("3." code, name holding
// "Kelto Pellaren"); otherwise text 1618 & fileName & 1612 and the run ends.
bool CheckProductFileHeader(int fileNo, const std::string& fileName);
std::string GetProductFileVersion();
// Reads product record recNo of gAppPath & gProductFile into layout. A missing file ends the
// run (after FileExists' message); a record number outside the file or a record with
// impossible values ends it like a bad header. A file that cannot be opened is reported and
// False is returned with layout untouched: the caller must then end the run.
[[nodiscard]] bool ReadProductRecord(int recNo, LabelLayout& layout);
// Turns a layout a quarter turn (portrait to landscape or back).
void ConvertProductLayout(LabelLayout& layout);
void SetPaperSize();
bool ComputeCenterOffset();
// The zoom (percent, 1 to 100) at which a label of width x height inches fits 5295 x 3495 twips.
int GetPreviewZoom(float width, float height);

void ResetProductState();

}  // namespace kelto
