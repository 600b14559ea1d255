#include "platform/forms/metrics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"

namespace forms {
namespace {

int g_screenWidth = 1024;
int g_screenHeight = 768;

int SnapPixels(float points) {
    if (!(points > 0)) return 11;  // 0, negative or not a number
    const long long px = rt::RoundEven(std::min(static_cast<double>(points) * 4.0 / 3.0, 4096.0));
    return px < 1 ? 11 : static_cast<int>(px);
}

float LineWidthPixels(const Font& font, std::string_view line) {
    long long px = 0;
    for (unsigned char c : line) {
        int units = CharWidthUnits(c);
        if (units == 0) continue;
        if (font.Bold()) units += 50;
        px += rt::RoundEven(static_cast<double>(units) * font.PixelHeight() / 1000.0);
    }
    return static_cast<float>(px);
}

}  // namespace

Color GetSysColor(int index) {
    switch (index) {
        case COLOR_SCROLLBAR:
            return RGB(192, 192, 192);
        case COLOR_BACKGROUND:
            return RGB(0, 128, 128);
        case COLOR_ACTIVECAPTION:
            return RGB(0, 0, 128);
        case 3:
            return RGB(128, 128, 128);  // inactive caption
        case 4:
            return RGB(192, 192, 192);  // menu
        case COLOR_WINDOW:
            return vbWhite;
        case 6:
            return vbBlack;  // window frame
        case 7:
            return vbBlack;  // menu text
        case COLOR_WINDOWTEXT:
            return vbBlack;
        case 9:
            return vbWhite;  // caption text
        case 10:
            return RGB(192, 192, 192);
        case 11:
            return RGB(192, 192, 192);
        case 12:
            return RGB(128, 128, 128);  // application workspace
        case COLOR_HIGHLIGHT:
            return RGB(0, 0, 128);
        case COLOR_HIGHLIGHTTEXT:
            return vbWhite;
        case COLOR_BTNFACE:
            return RGB(192, 192, 192);
        case COLOR_BTNSHADOW:
            return RGB(128, 128, 128);
        case COLOR_GRAYTEXT:
            return RGB(128, 128, 128);
        case COLOR_BTNTEXT:
            return vbBlack;
        case 19:
            return RGB(192, 192, 192);  // inactive caption text
        case COLOR_BTNHIGHLIGHT:
            return vbWhite;
        case COLOR_3DDKSHADOW:
            return vbBlack;
        case COLOR_3DLIGHT:
            return RGB(223, 223, 223);
        case COLOR_INFOTEXT:
            return vbBlack;
        case COLOR_INFOBK:
            return RGB(255, 255, 225);
        default:
            return vbBlack;
    }
}

Color ResolveColor(Color color) {
    if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0xFFFFFF;
}

Font::Font(const std::string& name, float size, bool bold, bool italic)
    : name_(name), pixels_(SnapPixels(size)), bold_(bold), italic_(italic) {}

void Font::SetSize(float points) { pixels_ = SnapPixels(points); }

int CharWidthUnits(unsigned char c) {
    if (c < 32 || c == 127) return 0;
    if (c >= 128) return 556;
    if (std::strchr(" ilj ftI.,:;!'|[]/\\", c)) return 278;
    if (std::strchr("()-r`\"", c)) return 333;
    if (std::strchr("cksvxyzJ", c)) return 500;
    if (std::strchr("+<=>^~", c)) return 584;
    if (std::strchr("FTZ", c)) return 611;
    if (std::strchr("ABEKPSVXY&", c)) return 667;
    if (std::strchr("CDHNRUw", c)) return 722;
    if (std::strchr("GOQ", c)) return 778;
    if (std::strchr("Mm", c)) return 833;
    if (c == '%') return 889;
    if (c == 'W') return 944;
    if (c == '@') return 1000;
    return 556;
}

float TextWidthTwips(const Font& font, std::string_view text) {
    float widest = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        widest = std::max(widest, LineWidthPixels(font, line));
        if (end == std::string_view::npos) break;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return widest * kTwipsPerPixel;
}

float TextHeightTwips(const Font& font, std::string_view text) {
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++lines;
    }
    const long long linePx = rt::RoundEven(font.PixelHeight() * 1.15);
    return static_cast<float>(lines * linePx * kTwipsPerPixel);
}

float ScreenObject::Width() const { return static_cast<float>(g_screenWidth * kTwipsPerPixel); }
float ScreenObject::Height() const { return static_cast<float>(g_screenHeight * kTwipsPerPixel); }
int ScreenObject::MousePointer() const { return forms::MousePointer(); }
void ScreenObject::SetMousePointer(int pointer) const { forms::SetMousePointer(pointer); }

void SetScreenPixels(int width, int height) {
    g_screenWidth = std::max(1, width);
    g_screenHeight = std::max(1, height);
}
int ScreenPixelWidth() { return g_screenWidth; }
int ScreenPixelHeight() { return g_screenHeight; }

}  // namespace forms
