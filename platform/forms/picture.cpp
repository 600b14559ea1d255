#include "platform/forms/picture.h"

#include <cstdint>
#include <cstdlib>

#include "platform/forms/metrics.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"

namespace forms {
namespace {

std::int32_t Le32(const std::string& b, std::size_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8) |
        (static_cast<std::uint8_t>(b[at + 2]) << 16) |
        (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24));
}

int Le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// The largest side a picture may have, in pixels; a file declaring more is no picture we show
// (and its size in twips would not fit the numbers the controls use).
constexpr std::int64_t kMaxPictureSide = 65535;

bool ShowableSide(std::int64_t pixels) { return pixels > 0 && pixels <= kMaxPictureSide; }

float PixelsToTwips(std::int64_t pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }

}  // namespace

Picture MakePicture(const std::string& name, float widthTwips, float heightTwips) {
    Picture p;
    p.source = name;
    p.Width = widthTwips;
    p.Height = heightTwips;
    p.Type = 1;
    return p;
}

Picture LoadPicture(const std::string& path) {
    if (path.empty()) return Picture{};
    const std::string bytes = rt::ReadAllBytes(path);  // 53 when missing
    Picture p;
    p.source = path;
    // Windows bitmap: "BM", then the info header's width and height (height negative when the
    // rows run top-down).
    if (bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
        const std::int32_t headerSize = Le32(bytes, 14);
        std::int64_t w = 0, h = 0;
        if (headerSize == 12) {
            w = Le16(bytes, 18);
            h = Le16(bytes, 20);
        } else if (headerSize >= 40) {
            w = Le32(bytes, 18);
            h = std::llabs(static_cast<std::int64_t>(Le32(bytes, 22)));
        }
        if (ShowableSide(w) && ShowableSide(h)) {
            p.Type = 1;
            p.Width = PixelsToTwips(w);
            p.Height = PixelsToTwips(h);
            return p;
        }
    }
    // Icon: reserved 0, type 1, count, then the first entry's width and height (0 means 256).
    if (bytes.size() >= 8 && Le16(bytes, 0) == 0 && Le16(bytes, 2) == 1 && Le16(bytes, 4) > 0) {
        int w = static_cast<std::uint8_t>(bytes[6]);
        int h = static_cast<std::uint8_t>(bytes[7]);
        p.Type = 3;
        p.Width = PixelsToTwips(w == 0 ? 256 : w);
        p.Height = PixelsToTwips(h == 0 ? 256 : h);
        return p;
    }
    rt::Raise(481);
}

}  // namespace forms
