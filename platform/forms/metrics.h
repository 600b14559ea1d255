// Units, colours, fonts and text metrics of the forms toolkit, and the screen.
//
// Lengths are twips (1440 an inch), 15 twips a pixel. Forms and controls keep the values they
// are given (no rounding to whole pixels).
//
// Text metrics are fixed, so that every measurement is the same on every machine:
// - A font's size is held in whole pixels of a 96-dpi screen: a size s becomes
//   round(s * 4 / 3) pixels and reads back as pixels * 0.75 points (8 -> 8.25, 10 -> 9.75,
//   12 -> 12). A size that comes to no pixel (0 or less) becomes the default 8.25; a size
//   beyond 4096 pixels (3072 points) is held as 4096 pixels.
// - Each character has an advance width in thousandths of the font's pixel height, by class
//   (see CharWidthUnits): 278 for space and the narrow letters and signs (i l j f t I . , : ; ! ' |
//   [ ] / \), 333 for ( ) - r ` and the quote, 500 for c k s v x y z J, 556 for the other small
//   letters, digits, L and most signs, 584 for + < = > ^ ~, 611 for F T Z, 667 for A B E K P S V
//   X Y &, 722 for C D H N R U w, 778 for G O Q, 833 for M m, 889 for %, 944 for W, 1000 for @,
//   556 for every byte from 128 up; control characters have no width. Bold adds 50 to each.
//   A character is round(units * pixels / 1000) pixels wide (halves to even); TextWidth is the
//   sum over the widest line, in twips.
// - TextHeight is the number of lines times round(pixels * 1.15) pixels, in twips; an empty
//   text counts as one line. Lines are separated by CR LF, CR or LF.
// The face does not change the metrics.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"

namespace forms {

constexpr int kTwipsPerPixel = 15;

// ---- Colours ----
// A colour is an RGB value (red in the low byte) or a system colour (0x80000000 | index).
using Color = gdi::COLORREF;
using gdi::RGB;
constexpr Color vbBlack = 0x000000;
constexpr Color vbWhite = 0xFFFFFF;
constexpr Color vbRed = 0x0000FF;
constexpr Color vbGreen = 0x00FF00;
constexpr Color vbBlue = 0xFF0000;
constexpr Color vbYellow = 0x00FFFF;
constexpr Color vbCyan = 0xFFFF00;
constexpr Color vbMagenta = 0xFF00FF;

// System colour indexes (GetSysColor) and the colours that name them.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr Color SystemColor(int index) { return 0x80000000u | static_cast<Color>(index); }
constexpr Color vbWindowBackground = SystemColor(COLOR_WINDOW);
constexpr Color vbWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr Color vbHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr Color vbHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr Color vbButtonFace = SystemColor(COLOR_BTNFACE);
constexpr Color vbButtonShadow = SystemColor(COLOR_BTNSHADOW);
constexpr Color vbGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr Color vbButtonText = SystemColor(COLOR_BTNTEXT);
constexpr Color vb3DHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
constexpr Color vb3DDKShadow = SystemColor(COLOR_3DDKSHADOW);

// The RGB value of a system colour index (the classic grey scheme: button face 192,192,192,
// shadow 128,128,128, highlight white, texts black, window white, selection navy).
Color GetSysColor(int index);
// A system colour becomes its RGB value; an RGB value stays.
Color ResolveColor(Color color);

// ---- Fonts ----
class Font {
public:
    Font() = default;
    Font(const std::string& name, float size, bool bold = false, bool italic = false);

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    float Size() const { return pixels_ * 0.75f; }
    void SetSize(float points);
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    bool Italic() const { return italic_; }
    void SetItalic(bool italic) { italic_ = italic; }
    bool Underline() const { return underline_; }
    void SetUnderline(bool underline) { underline_ = underline; }
    bool Strikethrough() const { return strikethrough_; }
    void SetStrikethrough(bool strike) { strikethrough_ = strike; }
    int Charset() const { return charset_; }
    void SetCharset(int charset) { charset_ = charset; }
    // The height in pixels of a 96-dpi screen.
    int PixelHeight() const { return pixels_; }

    bool operator==(const Font& other) const = default;

private:
    std::string name_ = "MS Sans Serif";
    int pixels_ = 11;  // 8.25 points
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
    int charset_ = 0;
};

// Advance width of a character in thousandths of the pixel height (regular weight).
int CharWidthUnits(unsigned char c);
// Width and height of a text in the font, in twips (see the top of this header).
float TextWidthTwips(const Font& font, std::string_view text);
float TextHeightTwips(const Font& font, std::string_view text);

// ---- The screen ----
// 1024 x 768 pixels unless a test sets another size.
class ScreenObject {
public:
    float Width() const;   // twips
    float Height() const;  // twips
    float TwipsPerPixelX() const { return kTwipsPerPixel; }
    float TwipsPerPixelY() const { return kTwipsPerPixel; }
    // The mouse pointer (msgbox.h: vbDefault, vbHourglass, ...).
    int MousePointer() const;
    void SetMousePointer(int pointer) const;
};
inline constexpr ScreenObject Screen{};

void SetScreenPixels(int width, int height);
int ScreenPixelWidth();
int ScreenPixelHeight();

}  // namespace forms
