#include "barcode/KtWiz32.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/editor/ter.h"
#include "platform/gdi/metafile.h"
#include "platform/system/resource.h"

namespace kelto {

namespace {

constexpr int kEnhancedMetafileFormat = 14;
constexpr int kBarBottom = 16;
constexpr int kFullBarTop = 3;
constexpr int kHalfBarTop = 9;
constexpr int kBarPitch = 4;
constexpr int kPictureWidth = 250;
constexpr int kPictureHeight = 18;
constexpr int kDataDigits = 11;

void Bar(gdi::HDC dc, int x, bool full) {
    gdi::MoveToEx(dc, x, kBarBottom);
    gdi::LineTo(dc, x, full ? kFullBarTop : kHalfBarTop);
}

// The next digit of the text from position at (other characters skipped); 0 at its end.
int NextDigit(const std::string& text, std::size_t& at) {
    while (at < text.size() && (text[at] < '0' || text[at] > '9')) ++at;
    if (at == text.size()) return 0;
    return text[at++] - '0';
}

void Symbol(gdi::HDC dc, int& x, int digit) {
    for (int bit = 4; bit >= 0; --bit) {
        x += kBarPitch;
        Bar(dc, x, (kPostnetPatterns[digit] >> bit) & 1);
    }
}

}  // namespace

std::int32_t TerInsertBarCode(sys::HWND window, const char* digits) {
    const gdi::HDC dc = gdi::CreateEnhMetaFileA(0, nullptr, nullptr, nullptr);
    if (dc == 0) return 0;
    const std::string text = digits && *digits ? digits : kBarCodeSample;

    int x = kBarPitch;
    Bar(dc, x, true);
    std::size_t at = 0;
    int sum = 0;
    for (int i = 0; i < kDataDigits; ++i) {
        const int digit = NextDigit(text, at);
        sum += digit;
        Symbol(dc, x, digit);
    }
    Symbol(dc, x, (10 - sum % 10) % 10);
    Bar(dc, x + kBarPitch, true);

    // White above the full bars' tops and below the bars' feet.
    const gdi::HBRUSH white = gdi::GetStockObject(gdi::WHITE_BRUSH);
    gdi::FillRect(dc, gdi::RECT{0, 0, kPictureWidth, kFullBarTop + 1}, white);
    gdi::FillRect(dc, gdi::RECT{0, kBarBottom - 1, kPictureWidth, kPictureHeight}, white);

    const gdi::HENHMETAFILE metafile = gdi::CloseEnhMetaFile(dc);
    if (metafile == 0) return 0;
    const int id =
        ter::TerPastePicture(window, kEnhancedMetafileFormat, gdi::GetEnhMetaFileBits(metafile), 0, 0, true);
    gdi::DeleteEnhMetaFile(metafile);
    return id;
}

namespace {

// The colour table entry of a palette entry key (blue in the low byte) and of an RGB colour.
std::uint32_t EntryValue(const gdi::RGBQUAD& q) {
    return q.rgbBlue | (q.rgbGreen << 8) | (q.rgbRed << 16) |
           (static_cast<std::uint32_t>(q.rgbReserved) << 24);
}
gdi::RGBQUAD EntryOf(std::uint32_t rgb) {
    return gdi::RGBQUAD{static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
                        static_cast<std::uint8_t>((rgb >> 8) & 0xFF), static_cast<std::uint8_t>(rgb & 0xFF),
                        0};
}

// A bitmap resource read into a header and table of our own, with its pixels where they lie.
struct MappedBitmap {
    gdi::BITMAPINFOHEADER header;
    std::vector<gdi::RGBQUAD> table;
    std::span<const std::uint8_t> pixels;
};

// False when the resource cannot be read safely (see DrawMappedBitmap).
bool ReadBitmap(const std::uint8_t* bytes, std::uint32_t size, MappedBitmap& out) {
    if (size < sizeof out.header) return false;
    std::memcpy(&out.header, bytes, sizeof out.header);
    const gdi::BITMAPINFOHEADER& h = out.header;
    if (h.biSize != sizeof h) return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8) return false;
    if (h.biCompression != gdi::BI_RGB) return false;
    const std::uint32_t most = 1u << h.biBitCount;
    const std::uint32_t n = h.biClrUsed != 0 ? h.biClrUsed : most;
    if (n > most) return false;
    const std::uint64_t tableEnd = sizeof h + 4ull * n;
    const std::uint64_t rows = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
    const std::uint64_t pixelBytes = gdi::DibRowBytes(h.biWidth, h.biBitCount) * rows;
    if (tableEnd + pixelBytes > size) return false;
    out.table.resize(n);
    std::memcpy(out.table.data(), bytes + sizeof h, 4 * n);
    out.pixels = std::span<const std::uint8_t>(bytes + tableEnd, static_cast<std::size_t>(pixelBytes));
    return true;
}

void Draw(gdi::HDC dc, const MappedBitmap& bitmap, gdi::HPALETTE palette) {
    const gdi::HPALETTE old = gdi::SelectPalette(dc, palette, false);
    gdi::RealizePalette(dc);
    const gdi::HBITMAP picture = gdi::CreateDIBitmap(dc, bitmap.header, bitmap.table, bitmap.pixels);
    if (picture != 0) {
        const gdi::HDC memory = gdi::CreateCompatibleDC(dc);
        const gdi::HGDIOBJ before = gdi::SelectObject(memory, picture);
        int width = 0, height = 0;
        gdi::GetBitmapSize(picture, width, height);
        gdi::BitBlt(dc, 0, 0, width, height, memory, 0, 0, gdi::SRCCOPY);
        gdi::SelectObject(memory, before);
        gdi::DeleteDC(memory);
        gdi::DeleteObject(picture);
    }
    // The old palette back first: a palette still selected cannot be deleted.
    if (old != 0) gdi::SelectPalette(dc, old, false);
}

}  // namespace

std::int32_t DrawMappedBitmap(sys::HMODULE module, gdi::HDC dc, std::int32_t id, std::uint32_t key,
                              std::uint32_t colour) {
    const sys::HRSRC found = sys::FindResourceA(module, id & 0xFFFF, sys::RT_BITMAP);
    if (found == 0) return 0;
    const sys::HGLOBAL loaded = sys::LoadResource(module, found);
    if (loaded == 0) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(sys::LockResource(loaded));
    MappedBitmap bitmap;
    if (!bytes || !ReadBitmap(bytes, sys::SizeofResource(module, found), bitmap))
        return sys::FreeResource(loaded);

    // Only the first entry equal to the key takes the new colour, in our copy of the table.
    for (gdi::RGBQUAD& entry : bitmap.table) {
        if (EntryValue(entry) == key) {
            entry = EntryOf(colour);
            break;
        }
    }
    gdi::LOGPALETTE logical;
    for (const gdi::RGBQUAD& q : bitmap.table)
        logical.palPalEntry.push_back(gdi::PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
    const gdi::HPALETTE palette = gdi::CreatePalette(logical);
    if (dc != 0 && palette != 0) Draw(dc, bitmap, palette);
    gdi::DeleteObject(palette);
    return sys::FreeResource(loaded);
}

}  // namespace kelto
