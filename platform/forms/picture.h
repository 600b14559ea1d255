// Pictures: what image and picture-box controls show. A picture is a value: where it came
// from and its size in twips. The toolkit draws nothing, so the pixels of designed and loaded
// pictures are not kept; a picture taken from a picture box's drawing (PictureBox::Image) keeps
// a copy of its pixels.
#pragma once
#include <memory>
#include <string>

namespace gdi {
class Surface;
}

namespace forms {

struct Picture {
    std::string source;  // a file's program path, or the name a form gave its designed picture
    float Width = 0;     // twips
    float Height = 0;    // twips
    int Type = 0;        // 0 none, 1 bitmap, 3 icon, 4 metafile
    // The pixels of a picture taken from a drawing (null for every other picture); they never
    // change after the picture is made.
    std::shared_ptr<const gdi::Surface> pixels;

    bool Empty() const { return Type == 0; }
    bool operator==(const Picture& other) const = default;
};

// A picture a form carries from its design (any picture of the right size serves).
Picture MakePicture(const std::string& name, float widthTwips, float heightTwips);

// LoadPicture: "" gives the empty picture; a Windows bitmap (.bmp) or icon (.ico) file gives its
// size. Raises RtError 53 for a missing file and 481 (invalid picture) for anything else,
// including a bitmap declaring a side of more than 65535 pixels.
Picture LoadPicture(const std::string& path);

}  // namespace forms
