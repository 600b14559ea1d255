/*
 * Records the drawing methods as a display list of DrawOps in twips and answers Point by replaying
 * that list pixel by pixel through RasterOp. Every drawing call converts its coordinates through
 * the current scale mode (a standard unit, or the user rectangle kept in userLeft_..userHeight_),
 * stamps the DrawMode and DrawWidth in force at that moment, and then moves CurrentX/CurrentY. Cls
 * and ClearDrawing empty the list. Text and pictures are listed but never change what Point
 * reports.
 */
#include "platform/forms/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace forms {
namespace {

// Twips per unit of a standard scale mode, across and down.
float UnitX(int mode) {
    switch (mode) {
        case vbPoints:
            return 20.0f;
        case vbPixels:
            return static_cast<float>(kTwipsPerPixel);
        case vbCharacters:
            return 120.0f;
        case vbInches:
            return 1440.0f;
        case vbMillimeters:
            return 1440.0f / 25.4f;
        case vbCentimeters:
            return 1440.0f / 2.54f;
        default:
            return 1.0f;
    }
}

// A character cell is 120 twips across but 240 down, so only vbCharacters differs between the
// axes.
float UnitY(int mode) { return mode == vbCharacters ? 240.0f : UnitX(mode); }

// The result is floored, so negative twips give negative pixels rather than rounding toward 0.
int Pixel(float twips) { return static_cast<int>(std::floor(twips / kTwipsPerPixel)); }

// Pixels of a line from p to q, the last one left out (as the system draws lines).
bool OnLine(int x0, int y0, int x1, int y1, int px, int py) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (!(x == x1 && y == y1)) {
        if (x == px && y == py) return true;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return false;
}

double DistanceToSegment(double px, double py, double x0, double y0, double x1, double y1) {
    const double vx = x1 - x0, vy = y1 - y0;
    const double len2 = vx * vx + vy * vy;
    // A zero-length segment keeps t at 0, so the distance is measured to (x0, y0).
    double t = len2 > 0 ? ((px - x0) * vx + (py - y0) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double cx = x0 + t * vx, cy = y0 + t * vy;
    return std::hypot(px - cx, py - cy);
}

}  // namespace

Color RasterOp(int drawMode, Color pen, Color below) {
    if (drawMode < 1 || drawMode > 16) drawMode = vbCopyPen;
    // Each bit of drawMode - 1 selects one pen/destination combination, and the result is computed
    // on all 24 colour bits at once. For example, mode 7 gives 6 (bits 4 and 2), which is p XOR d.
    // Mode 13 gives 12 (bits 8 and 4), which is just p.
    const Color table = static_cast<Color>(drawMode - 1);  // bit (p * 2 + d) gives the result
    const Color p = pen & 0xFFFFFF, d = below & 0xFFFFFF;
    Color r = 0;
    if (table & 8) r |= p & d;
    if (table & 4) r |= p & ~d;
    if (table & 2) r |= ~p & d;
    if (table & 1) r |= ~p & ~d;
    return r & 0xFFFFFF;
}

void DrawSurface::SetScaleMode(int mode) {
    // On entering user mode, the current scale is captured first, while scaleMode_ still holds the
    // old mode, so that user coordinates match what was in effect. Re-entering user mode keeps the
    // existing rectangle.
    if (mode == vbUser) {
        if (scaleMode_ != vbUser) {
            userLeft_ = ScaleLeft();
            userTop_ = ScaleTop();
            userWidth_ = ScaleWidth();
            userHeight_ = ScaleHeight();
        }
    }
    // Modes outside vbUser..vbCentimeters fall back to vbTwips.
    scaleMode_ = (mode >= vbUser && mode <= vbCentimeters) ? mode : vbTwips;
}

float DrawSurface::ScaleLeft() const { return scaleMode_ == vbUser ? userLeft_ : 0.0f; }
float DrawSurface::ScaleTop() const { return scaleMode_ == vbUser ? userTop_ : 0.0f; }
float DrawSurface::ScaleWidth() const {
    return scaleMode_ == vbUser ? userWidth_ : ClientWidthTwips() / UnitX(scaleMode_);
}
float DrawSurface::ScaleHeight() const {
    return scaleMode_ == vbUser ? userHeight_ : ClientHeightTwips() / UnitY(scaleMode_);
}

void DrawSurface::SetScaleLeft(float v) {
    SetScaleMode(vbUser);
    userLeft_ = v;
}
void DrawSurface::SetScaleTop(float v) {
    SetScaleMode(vbUser);
    userTop_ = v;
}
void DrawSurface::SetScaleWidth(float v) {
    SetScaleMode(vbUser);
    // A zero width is ignored and the previous one kept; the same applies to the height below.
    if (v != 0) userWidth_ = v;
}
void DrawSurface::SetScaleHeight(float v) {
    SetScaleMode(vbUser);
    if (v != 0) userHeight_ = v;
}

void DrawSurface::Scale(float x1, float y1, float x2, float y2) {
    scaleMode_ = vbUser;
    userLeft_ = x1;
    userTop_ = y1;
    // A zero span becomes 1, so the user scale always stays defined.
    userWidth_ = (x2 - x1) != 0 ? x2 - x1 : 1.0f;
    userHeight_ = (y2 - y1) != 0 ? y2 - y1 : 1.0f;
}

void DrawSurface::Scale() { scaleMode_ = vbTwips; }

float DrawSurface::ScaleX(float value, int fromMode, int toMode) const {
    auto twipsPer = [this](int mode) {
        // In user mode one unit is the client size divided by the user size. With a 3000-twip
        // client and userWidth_ 100, a unit is 30 twips, so ScaleX(10, vbUser, vbTwips) gives 300.
        if (mode == vbUser) return userWidth_ != 0 ? ClientWidthTwips() / userWidth_ : 1.0f;
        return UnitX(mode);
    };
    return value * twipsPer(fromMode) / twipsPer(toMode);
}

float DrawSurface::ScaleY(float value, int fromMode, int toMode) const {
    auto twipsPer = [this](int mode) {
        if (mode == vbUser) return userHeight_ != 0 ? ClientHeightTwips() / userHeight_ : 1.0f;
        return UnitY(mode);
    };
    return value * twipsPer(fromMode) / twipsPer(toMode);
}

float DrawSurface::LengthToTwipsX(float v) const {
    // The sign is kept, so a negative user width or height flips the axis.
    if (scaleMode_ == vbUser) return userWidth_ != 0 ? v * ClientWidthTwips() / userWidth_ : v;
    return v * UnitX(scaleMode_);
}

float DrawSurface::LengthToTwipsY(float v) const {
    if (scaleMode_ == vbUser) return userHeight_ != 0 ? v * ClientHeightTwips() / userHeight_ : v;
    return v * UnitY(scaleMode_);
}

float DrawSurface::ToTwipsX(float x) const { return LengthToTwipsX(x - ScaleLeft()); }
// After Scale(0, 100, 100, 0), y = 100 maps to 0 twips and y = 0 maps to (-100) * height / (-100),
// the client's bottom edge.
float DrawSurface::ToTwipsY(float y) const { return LengthToTwipsY(y - ScaleTop()); }

Color DrawSurface::Pen(Color color) const {
    // kForeColor stands for the surface's current fore colour, resolved at draw time.
    return ResolveColor(color == kForeColor ? SurfaceForeColor() : color);
}

void DrawSurface::Add(DrawOp op) {
    // The mode and width in force at the call are stored with the op, so later changes leave
    // earlier ops alone. Widths below 1 count as 1.
    op.drawMode = DrawMode;
    op.drawWidth = std::max(1, DrawWidth);
    ops_.push_back(std::move(op));
}

void DrawSurface::Cls() {
    ops_.clear();
    ++clsCount_;
    // The current position returns to the scale's origin, not necessarily to (0, 0).
    CurrentX = ScaleLeft();
    CurrentY = ScaleTop();
}

DrawOp DrawSurface::Shape(DrawKind kind, float x1, float y1, float x2, float y2, Color color) const {
    DrawOp op;
    op.kind = kind;
    op.x1 = ToTwipsX(x1);
    op.y1 = ToTwipsY(y1);
    op.x2 = ToTwipsX(x2);
    op.y2 = ToTwipsY(y2);
    op.color = Pen(color);
    return op;
}

void DrawSurface::Line(float x1, float y1, float x2, float y2, Color color) {
    Add(Shape(DrawKind::Line, x1, y1, x2, y2, color));
    CurrentX = x2;
    CurrentY = y2;
}

void DrawSurface::Box(float x1, float y1, float x2, float y2, Color color) {
    DrawOp op = Shape(DrawKind::Box, x1, y1, x2, y2, color);
    // The interior follows FillStyle and FillColor, while FilledBox below always fills with the
    // pen colour.
    op.filled = FillStyle != vbFSTransparent;
    op.fillColor = ResolveColor(FillColor);
    Add(op);
    CurrentX = x2;
    CurrentY = y2;
}

void DrawSurface::FilledBox(float x1, float y1, float x2, float y2, Color color) {
    DrawOp op = Shape(DrawKind::FilledBox, x1, y1, x2, y2, color);
    op.filled = true;
    op.fillColor = op.color;
    Add(op);
    CurrentX = x2;
    CurrentY = y2;
}

void DrawSurface::PSet(float x, float y, Color color) {
    DrawOp op;
    op.kind = DrawKind::Pixel;
    op.x1 = op.x2 = ToTwipsX(x);
    op.y1 = op.y2 = ToTwipsY(y);
    op.color = Pen(color);
    Add(op);
    CurrentX = x;
    CurrentY = y;
}

void DrawSurface::Circle(float x, float y, float radius, Color color) {
    DrawOp op;
    op.kind = DrawKind::Circle;
    op.x1 = op.x2 = ToTwipsX(x);
    op.y1 = op.y2 = ToTwipsY(y);
    // The radius is scaled along X only and made positive.
    op.radius = std::abs(LengthToTwipsX(radius));
    op.color = Pen(color);
    op.filled = FillStyle != vbFSTransparent;
    op.fillColor = ResolveColor(FillColor);
    Add(op);
    CurrentX = x;
    CurrentY = y;
}

void DrawSurface::Print(std::string_view text, bool newline) {
    DrawOp op;
    op.kind = DrawKind::Text;
    op.x1 = ToTwipsX(CurrentX);
    op.y1 = ToTwipsY(CurrentY);
    // The op spans the text's measured extent from the current position. In the code shown, this
    // extent is not used by Point.
    op.x2 = op.x1 + TextWidthTwips(SurfaceFont(), text);
    op.y2 = op.y1 + TextHeightTwips(SurfaceFont(), text);
    op.color = Pen(kForeColor);
    op.text = std::string(text);
    op.font = SurfaceFont();
    Add(op);
    if (newline) {
        // A new line returns to ScaleLeft and moves down one text height in scale units; otherwise
        // the position moves right by the text's width.
        CurrentX = ScaleLeft();
        CurrentY += TextHeight(text);
    } else {
        CurrentX += TextWidth(text);
    }
}

void DrawSurface::PaintPicture(const Picture& picture, float x, float y, float width, float height) {
    DrawOp op;
    op.kind = DrawKind::Picture;
    op.x1 = ToTwipsX(x);
    op.y1 = ToTwipsY(y);
    // A negative width or height takes the picture's own size, added as is, without scaling.
    op.x2 = op.x1 + (width < 0 ? picture.Width : LengthToTwipsX(width));
    op.y2 = op.y1 + (height < 0 ? picture.Height : LengthToTwipsY(height));
    op.picture = picture;
    Add(op);
}

float DrawSurface::TextWidth(std::string_view text) const {
    const float twips = TextWidthTwips(SurfaceFont(), text);
    // The text is measured in twips and then divided by the twips in one scale unit, which
    // converts it back to scale units.
    const float unit = LengthToTwipsX(1.0f);
    return unit != 0 ? twips / unit : twips;
}

float DrawSurface::TextHeight(std::string_view text) const {
    const float twips = TextHeightTwips(SurfaceFont(), text);
    const float unit = LengthToTwipsY(1.0f);
    return unit != 0 ? twips / unit : twips;
}

Color DrawSurface::Point(float x, float y) const {
    const float tx = ToTwipsX(x), ty = ToTwipsY(y);
    // Points outside the client area return kNoColor.
    if (tx < 0 || ty < 0 || tx >= ClientWidthTwips() || ty >= ClientHeightTwips()) return kNoColor;
    const int px = Pixel(tx), py = Pixel(ty);
    // Starts from the back colour and applies each op in drawing order, so later ops combine with
    // what earlier ones left.
    Color c = ResolveColor(SurfaceBackColor());
    for (const DrawOp& op : ops_) {
        // The op's bounding box in pixels, inclusive on all sides and independent of the order of
        // its corners.
        const int x1 = Pixel(std::min(op.x1, op.x2)), x2 = Pixel(std::max(op.x1, op.x2));
        const int y1 = Pixel(std::min(op.y1, op.y2)), y2 = Pixel(std::max(op.y1, op.y2));
        const bool inside = px >= x1 && px <= x2 && py >= y1 && py <= y2;
        switch (op.kind) {
            case DrawKind::FilledBox:
                if (inside) c = RasterOp(op.drawMode, op.color, c);
                break;
            case DrawKind::Box: {
                if (!inside) break;
                const int w = op.drawWidth;
                // The border occupies drawWidth pixels inward from each side; pixels inside that
                // border are filled only when the box is filled.
                const bool edge = px < x1 + w || px > x2 - w || py < y1 + w || py > y2 - w;
                if (edge) {
                    c = RasterOp(op.drawMode, op.color, c);
                } else if (op.filled) {
                    c = RasterOp(op.drawMode, op.fillColor, c);
                }
                break;
            }
            case DrawKind::Line: {
                bool on;
                if (op.drawWidth <= 1) {
                    on = OnLine(Pixel(op.x1), Pixel(op.y1), Pixel(op.x2), Pixel(op.y2), px, py);
                } else {
                    // Wider lines cover every pixel within half the width of the segment,
                    // including beyond its ends up to that radius.
                    on = DistanceToSegment(px, py, Pixel(op.x1), Pixel(op.y1), Pixel(op.x2), Pixel(op.y2)) <=
                         op.drawWidth / 2.0;
                }
                if (on) c = RasterOp(op.drawMode, op.color, c);
                break;
            }
            case DrawKind::Pixel:
                if (px == Pixel(op.x1) && py == Pixel(op.y1)) c = RasterOp(op.drawMode, op.color, c);
                break;
            case DrawKind::Circle: {
                const double d =
                    std::hypot((px + 0.5) * kTwipsPerPixel - op.x1, (py + 0.5) * kTwipsPerPixel - op.y1) /
                    kTwipsPerPixel;
                const double r = op.radius / kTwipsPerPixel;
                // The outline is a ring one pixel wide around the radius, measured from pixel
                // centres; pixels inside it take the fill colour when the circle is filled.
                if (std::abs(d - r) <= 0.5) {
                    c = RasterOp(op.drawMode, op.color, c);
                } else if (op.filled && d < r) {
                    c = RasterOp(op.drawMode, op.fillColor, c);
                }
                break;
            }
            // Text and pictures leave Point unchanged.
            case DrawKind::Text:
            case DrawKind::Picture:
                break;
        }
    }
    return c;
}

// The texts printed since the last Cls or ClearDrawing, in the order they were printed.
std::vector<std::string> DrawSurface::PrintedTexts() const {
    std::vector<std::string> texts;
    for (const DrawOp& op : ops_) {
        if (op.kind == DrawKind::Text) texts.push_back(op.text);
    }
    return texts;
}

void DrawSurface::CopyDrawingState(const DrawSurface& from) {
    DrawMode = from.DrawMode;
    DrawWidth = from.DrawWidth;
    DrawStyle = from.DrawStyle;
    FillStyle = from.FillStyle;
    FillColor = from.FillColor;
    FontTransparent = from.FontTransparent;
    AutoRedraw = from.AutoRedraw;
    CurrentX = from.CurrentX;
    CurrentY = from.CurrentY;
    // The settings and scale are copied, but the display list and Cls count are not.
    scaleMode_ = from.scaleMode_;
    userLeft_ = from.userLeft_;
    userTop_ = from.userTop_;
    userWidth_ = from.userWidth_;
    userHeight_ = from.userHeight_;
}

// Unlike Cls, this resets the Cls count to 0 and leaves CurrentX/CurrentY where they are.
void DrawSurface::ClearDrawing() {
    ops_.clear();
    clsCount_ = 0;
}

}  // namespace forms
