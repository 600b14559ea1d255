// Drawing on forms and picture boxes. Nothing is rendered: every drawing call is kept in a
// display list that tests read, and Point evaluates the list at one pixel.
//
// Display-list coordinates are twips from the top-left corner of the surface's client area,
// whatever scale the drawing call used; colours are RGB values (system colours resolved).
// Point knows lines, boxes, filled boxes, pixels and circle outlines, with the draw mode of
// each; text and pictures are kept in the list but cover no pixel for Point.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/metrics.h"
#include "platform/forms/picture.h"

namespace forms {

// Scale modes.
constexpr int vbUser = 0;
constexpr int vbTwips = 1;
constexpr int vbPoints = 2;
constexpr int vbPixels = 3;
constexpr int vbCharacters = 4;
constexpr int vbInches = 5;
constexpr int vbMillimeters = 6;
constexpr int vbCentimeters = 7;

// Draw modes: the binary raster operations 1 to 16.
constexpr int vbBlackness = 1;
constexpr int vbNotMergePen = 2;
constexpr int vbMaskNotPen = 3;
constexpr int vbNotCopyPen = 4;
constexpr int vbMaskPenNot = 5;
constexpr int vbInvert = 6;
constexpr int vbXorPen = 7;
constexpr int vbNotMaskPen = 8;
constexpr int vbMaskPen = 9;
constexpr int vbNotXorPen = 10;
constexpr int vbNop = 11;
constexpr int vbMergeNotPen = 12;
constexpr int vbCopyPen = 13;
constexpr int vbMergePenNot = 14;
constexpr int vbMergePen = 15;
constexpr int vbWhiteness = 16;

// Fill styles (2 to 7 are hatches, kept but drawn as solid by Point).
constexpr int vbFSSolid = 0;
constexpr int vbFSTransparent = 1;

// The pen colour of a drawing call that names none: the surface's ForeColor.
constexpr Color kForeColor = 0xFFFFFFFFu;
// Point outside the surface.
constexpr Color kNoColor = 0xFFFFFFFFu;

enum class DrawKind { Line, Box, FilledBox, Pixel, Circle, Text, Picture };

struct DrawOp {
    DrawKind kind = DrawKind::Line;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // twips; a circle's centre and a text's place in x1, y1
    float radius = 0;                      // circle, twips
    Color color = 0;                       // pen (FilledBox: its fill)
    bool filled = false;                   // Box: the interior is filled with fillColor
    Color fillColor = 0;
    int drawMode = vbCopyPen;
    int drawWidth = 1;
    std::string text;  // Text
    Font font;         // Text
    Picture picture;   // Picture
};

class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    // Drawing state.
    int DrawMode = vbCopyPen;
    int DrawWidth = 1;
    int DrawStyle = 0;
    int FillStyle = vbFSTransparent;
    Color FillColor = vbBlack;
    bool FontTransparent = true;
    bool AutoRedraw = false;
    float CurrentX = 0;  // in the scale
    float CurrentY = 0;

    // The scale: twips unless set. Setting ScaleLeft, ScaleTop, ScaleWidth or ScaleHeight, or
    // calling Scale with corners, makes a user scale (vbUser); a standard mode starts at 0, 0.
    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode);
    float ScaleLeft() const;
    float ScaleTop() const;
    float ScaleWidth() const;
    float ScaleHeight() const;
    void SetScaleLeft(float v);
    void SetScaleTop(float v);
    void SetScaleWidth(float v);
    void SetScaleHeight(float v);
    void Scale(float x1, float y1, float x2, float y2);
    void Scale();  // back to twips
    // A length converted between scale modes (vbUser: this surface's own scale).
    float ScaleX(float value, int fromMode, int toMode) const;
    float ScaleY(float value, int fromMode, int toMode) const;

    // Drawing, in the scale.
    void Cls();
    void Line(float x1, float y1, float x2, float y2, Color color = kForeColor);
    // Line ... , B: an outline, its interior filled with FillColor when FillStyle is not transparent.
    void Box(float x1, float y1, float x2, float y2, Color color = kForeColor);
    // Line ... , BF: filled with the line's colour.
    void FilledBox(float x1, float y1, float x2, float y2, Color color = kForeColor);
    void PSet(float x, float y, Color color = kForeColor);
    void Circle(float x, float y, float radius, Color color = kForeColor);
    // Prints text at CurrentX, CurrentY in the surface's font and ForeColor; then, with newline,
    // CurrentX goes back to ScaleLeft and CurrentY down by the text's height, without, CurrentX
    // moves right by its width.
    void Print(std::string_view text, bool newline = true);
    void PaintPicture(const Picture& picture, float x, float y, float width = -1, float height = -1);
    float TextWidth(std::string_view text) const;
    float TextHeight(std::string_view text) const;
    // The colour at a point (see the top of this header); kNoColor outside the surface.
    Color Point(float x, float y) const;

    const std::vector<DrawOp>& DisplayList() const { return ops_; }
    int ClsCount() const { return clsCount_; }
    // Texts printed since the last Cls, in order (for tests).
    std::vector<std::string> PrintedTexts() const;

    // The surface's client area in twips, its colours and font.
    virtual float ClientWidthTwips() const = 0;
    virtual float ClientHeightTwips() const = 0;

protected:
    virtual Color SurfaceForeColor() const = 0;
    virtual Color SurfaceBackColor() const = 0;
    virtual const Font& SurfaceFont() const = 0;

    void CopyDrawingState(const DrawSurface& from);
    void ClearDrawing();

private:
    float ToTwipsX(float x) const;
    float ToTwipsY(float y) const;
    float LengthToTwipsX(float v) const;
    float LengthToTwipsY(float v) const;
    Color Pen(Color color) const;
    // A line or box from (x1, y1) to (x2, y2) in the current scale, in the pen of color.
    DrawOp Shape(DrawKind kind, float x1, float y1, float x2, float y2, Color color) const;
    void Add(DrawOp op);

    int scaleMode_ = vbTwips;
    float userLeft_ = 0, userTop_ = 0, userWidth_ = 0, userHeight_ = 0;
    std::vector<DrawOp> ops_;
    int clsCount_ = 0;
};

// The result of a raster operation (draw mode 1 to 16) of pen on what lies below.
Color RasterOp(int drawMode, Color pen, Color below);

}  // namespace forms
