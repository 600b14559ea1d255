#include "barcode_test_support.h"

#include "platform/editor/ter.h"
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
