#include <climits>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "platform/forms/picture.h"
#include "platform/runtime/error.h"
#include "tests/support/run_error.h"
#include "tests/support/test_machine.h"

namespace {

using testsupport::ErrorOf;
using testsupport::MachineTest;
using testsupport::WriteMachineFile;

constexpr const char* kFile = "C:\\picture.bmp";

std::string Le32(std::int64_t value) {
    auto v = static_cast<std::uint32_t>(value);
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
}

// The head of a bitmap file with a 40-byte info header declaring width and height.
std::string Bitmap(std::int64_t width, std::int64_t height) {
    return "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(width) + Le32(height) +
           std::string(28, '\0');
}

// Writes the picture file afresh (a new file each time: truncating one in place is slow on
// some file systems).
void WritePicture(const std::string& bytes) {
    std::filesystem::remove(testsupport::MachineHostPath(kFile));
    WriteMachineFile(kFile, bytes);
}

using PictureTest = MachineTest;

TEST_F(PictureTest, SizesOfBitmapsAndIconsInTwips) {
    struct Case {
        const char* what;
        std::string bytes;
        float width;  // 0: refused as no picture (481)
        float height;
    };
    const Case cases[] = {
        {"bitmap", Bitmap(2, 3), 30, 45},
        {"top-down rows", Bitmap(2, -3), 30, 45},
        {"old header",
         "BM" + Le32(0) + Le32(0) + Le32(26) + Le32(12) + std::string("\x04\x00\x05\x00\x01\x00\x18\x00", 8),
         60, 75},
        {"largest side", Bitmap(65535, 1), 65535.0f * 15, 15},
        {"side too large", Bitmap(65536, 1), 0, 0},
        {"huge width", Bitmap(INT32_MAX, 1), 0, 0},
        {"huge height", Bitmap(1, INT32_MAX), 0, 0},
        {"most negative height", Bitmap(1, INT32_MIN), 0, 0},
        {"negative width", Bitmap(-5, 1), 0, 0},
        {"zero height", Bitmap(5, 0), 0, 0},
        {"cut short", Bitmap(2, 3).substr(0, 25), 0, 0},
        {"odd header size", "BM" + Le32(0) + Le32(0) + Le32(0) + Le32(20) + Le32(2) + Le32(3), 0, 0},
        {"icon", std::string("\0\0\1\0\1\0\x20\x10", 8), 480, 240},
        {"icon of 256", std::string("\0\0\1\0\1\0\0\0", 8), 3840, 3840},
        {"not a picture", "GIF89a", 0, 0},
    };
    for (const Case& c : cases) {
        WritePicture(c.bytes);
        if (c.width == 0) {
            EXPECT_EQ(ErrorOf([] { forms::LoadPicture(kFile); }), 481) << c.what;
            continue;
        }
        forms::Picture picture = forms::LoadPicture(kFile);
        EXPECT_EQ(picture.Width, c.width) << c.what;
        EXPECT_EQ(picture.Height, c.height) << c.what;
    }
    EXPECT_TRUE(forms::LoadPicture("").Empty());
    EXPECT_EQ(ErrorOf([] { forms::LoadPicture("C:\\missing.bmp"); }), 53);
}

// Damaged heads of bitmaps and icons give a picture of a showable size or error 481, never
// anything else.
TEST_F(PictureTest, DamagedFilesGiveAPictureOrError481) {
    std::mt19937 random(1214);
    const std::string seeds[] = {
        Bitmap(40, 30), std::string("\0\0\1\0\1\0\x20\x10", 8),
        "BM" + Le32(0) + Le32(0) + Le32(26) + Le32(12) + std::string("\x04\x00\x05\x00\x01\x00\x18\x00", 8)};
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = seeds[i % 3];
        for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
            bytes[random() % bytes.size()] = static_cast<char>(random() % 3 == 0 ? 0xFF : random());
        bytes.resize(random() % (bytes.size() + 1) + (i % 7 == 0 ? 0 : bytes.size()) / 2);
        WritePicture(bytes);
        try {
            forms::Picture picture = forms::LoadPicture(kFile);
            ASSERT_GT(picture.Width, 0);
            ASSERT_LE(picture.Width, 65535.0f * 15);
            ASSERT_GT(picture.Height, 0);
            ASSERT_LE(picture.Height, 65535.0f * 15);
        } catch (const rt::RtError& e) {
            ASSERT_EQ(e.number, 481);
        }
    }
}

}  // namespace
