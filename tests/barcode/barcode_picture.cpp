#include "tests/barcode/barcode_picture.h"

#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "tests/support/postnet_bars.h"

namespace testsupport {

namespace {

constexpr gdi::COLORREF kGround = gdi::RGB(0, 200, 0);  // what no drawing covers
constexpr gdi::COLORREF kBlack = gdi::RGB(0, 0, 0);
constexpr gdi::COLORREF kWhite = gdi::RGB(255, 255, 255);

}  // namespace

ReadBarCode ReadBarCodePicture(const std::string& bytes) {
    const gdi::HENHMETAFILE metafile = gdi::SetEnhMetaFileBits(bytes);
    if (metafile == 0) return {"not a metafile", ""};
    gdi::RECT bounds;
    const bool drawn = gdi::GetEnhMetaFileBounds(metafile, bounds);
    auto surface = std::make_shared<gdi::Surface>(250, 18, kGround);
    const gdi::HDC dc = gdi::CreateSurfaceDC(surface);
    gdi::PlayEnhMetaFile(dc, metafile, gdi::RECT{});
    gdi::DeleteDC(dc);
    gdi::DeleteEnhMetaFile(metafile);
    if (!drawn || bounds.left != 0 || bounds.top != 0 || bounds.right != 249 || bounds.bottom != 17)
        return {"the picture is not 250 x 18", ""};

    std::string bars;
    for (int x = 0; x < 250; ++x) {
        std::string column;
        for (int y = 0; y < 18; ++y) {
            const gdi::COLORREF c = surface->At(x, y);
            column += c == kBlack ? '#' : c == kWhite ? '.' : ' ';
        }
        const std::string white = "....";
        const std::string bottom = "...";
        if (column.substr(0, 4) != white || column.substr(15) != bottom)
            return {"column " + std::to_string(x) + " is not white above row 4 and below row 14: " + column,
                    ""};
        const std::string middle = column.substr(4, 11);
        const bool barPlace = x >= 4 && x <= 248 && x % 4 == 0;
        if (middle == std::string(11, ' ') && !barPlace) continue;
        if (barPlace && middle == std::string(11, '#')) {
            bars += 'F';
        } else if (barPlace && middle == std::string(5, ' ') + std::string(6, '#')) {
            bars += 'H';
        } else {
            return {"column " + std::to_string(x) + " is no bar of its place: " + column, ""};
        }
    }
    if (bars.size() != 62) return {std::to_string(bars.size()) + " bars", ""};
    const PostnetReading read = ReadPostnetBars(bars);
    return {read.problem, read.digits};
}

}  // namespace testsupport
