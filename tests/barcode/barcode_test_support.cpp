#include "barcode_test_support.h"

#include <map>

#include "platform/editor/ter.h"
#include "platform/gdi/metafile.h"
#include "platform/operator/operator.h"

namespace testsupport {

BarCodeForm::BarCodeForm() : Form("frmBarCode") {
    Width = 9000;
    Height = 6000;
    TER.Move(300, 300, 6000, 2000);
    pic.Move(300, 2500, 6000, 1000);
    pic.BorderStyle = 0;
}

void BarCodeTest::SetUp() {
    MachineTest::SetUp();
    forms::ResetFormsState();
    op::ResetOperatorState();
    ter::ResetKitState();
}

void BarCodeTest::TearDown() {
    form_.reset();
    forms::ResetFormsState();
    op::ResetOperatorState();
    ter::ResetKitState();
    MachineTest::TearDown();
}

BarCodeForm& BarCodeTest::Form() {
    if (!form_) {
        form_ = std::make_unique<BarCodeForm>();
        form_->Show();
    }
    return *form_;
}

namespace {

constexpr gdi::COLORREF kGround = gdi::RGB(0, 200, 0);  // what no drawing covers
constexpr gdi::COLORREF kBlack = gdi::RGB(0, 0, 0);
constexpr gdi::COLORREF kWhite = gdi::RGB(255, 255, 255);

// POSTNET by its bars, F full and H half.
const std::map<std::string, char> kDigitOfBars = {
    {"FFHHH", '0'}, {"HHHFF", '1'}, {"HHFHF", '2'}, {"HHFFH", '3'}, {"HFHHF", '4'},
    {"HFHFH", '5'}, {"HFFHH", '6'}, {"FHHHF", '7'}, {"FHHFH", '8'}, {"FHFHH", '9'}};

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
    if (bars.front() != 'F' || bars.back() != 'F') return {"no frame bar at each end", ""};
    ReadBarCode read;
    for (std::size_t i = 1; i + 5 <= 61; i += 5) {
        const auto it = kDigitOfBars.find(bars.substr(i, 5));
        if (it == kDigitOfBars.end()) return {"no digit at bar " + std::to_string(i) + ": " + bars, ""};
        read.digits += it->second;
    }
    return read;
}

namespace {

void PutU16(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 2; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint32_t U16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::string MakeBmp(int bpp, const std::vector<std::uint32_t>& table,
                    const std::vector<std::vector<int>>& rows) {
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    const int stride = (width * bpp + 31) / 32 * 4;
    std::string pixels;
    for (int r = height - 1; r >= 0; --r) {  // bottom up
        std::string line(static_cast<std::size_t>(stride), '\0');
        for (int x = 0; x < width; ++x) {
            const int bit = x * bpp;
            line[static_cast<std::size_t>(bit / 8)] |= static_cast<char>(rows[r][x] << (8 - bpp - bit % 8));
        }
        pixels += line;
    }
    std::string bmp = "BM";
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(table.size());
    PutU32(bmp, offset + static_cast<std::uint32_t>(pixels.size()));
    PutU32(bmp, 0);
    PutU32(bmp, offset);
    PutU32(bmp, 40);
    PutU32(bmp, static_cast<std::uint32_t>(width));
    PutU32(bmp, static_cast<std::uint32_t>(height));
    PutU16(bmp, 1);
    PutU16(bmp, static_cast<std::uint32_t>(bpp));
    for (int i = 0; i < 6; ++i) PutU32(bmp, i == 4 ? static_cast<std::uint32_t>(table.size()) : 0);
    for (std::uint32_t entry : table) PutU32(bmp, entry);
    return bmp + pixels;
}

std::vector<std::vector<gdi::COLORREF>> DecodeBmp(const std::string& bmp) {
    if (bmp.size() < 54 || bmp.substr(0, 2) != "BM" || U32(bmp, 14) != 40) return {};
    const std::uint32_t bpp = U16(bmp, 28);
    const auto width = static_cast<std::int32_t>(U32(bmp, 18));
    const auto height = static_cast<std::int32_t>(U32(bmp, 22));
    if ((bpp != 1 && bpp != 4 && bpp != 8) || U32(bmp, 30) != 0 || width <= 0 || height <= 0) return {};
    const std::uint32_t colours = U32(bmp, 46) ? U32(bmp, 46) : 1u << bpp;
    const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
    const std::size_t offset = U32(bmp, 10);
    if (offset + stride * static_cast<std::size_t>(height) > bmp.size()) return {};
    std::vector<std::vector<gdi::COLORREF>> out(static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) {
        const std::size_t line = offset + stride * static_cast<std::size_t>(height - 1 - y);
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t bit = static_cast<std::size_t>(x) * bpp;
            const unsigned index =
                (static_cast<unsigned char>(bmp[line + bit / 8]) >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
            if (index >= colours) return {};
            const std::uint32_t q = U32(bmp, 54 + 4 * index);  // blue, green, red, 0
            out[static_cast<std::size_t>(y)].push_back(gdi::RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF));
        }
    }
    return out;
}

}  // namespace testsupport
