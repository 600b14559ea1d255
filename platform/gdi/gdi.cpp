#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/internal.h"

namespace gdi {

// ---- Surfaces ----

Surface::Surface(int width, int height, COLORREF fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

COLORREF Surface::At(int x, int y) const {
    return Inside(x, y) ? pixels_[static_cast<std::size_t>(y) * width_ + x] : CLR_INVALID;
}

void Surface::Set(int x, int y, COLORREF colour) {
    if (Inside(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void Surface::Fill(COLORREF colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Surface::Resize(int width, int height, COLORREF fill) {
    Surface resized(width, height, fill);
    for (int y = 0; y < std::min(height_, resized.height_); ++y)
        for (int x = 0; x < std::min(width_, resized.width_); ++x) resized.Set(x, y, At(x, y));
    *this = std::move(resized);
}

// ---- Handles ----

namespace detail {
namespace {

// Never destroyed: a picture of a form that is still loaded when the process ends deletes its
// context with its form, after the statics of this file.
std::map<HDC, Context>& g_contexts = *new std::map<HDC, Context>;
std::map<HGDIOBJ, Object>& g_objects = *new std::map<HGDIOBJ, Object>;
std::intptr_t g_nextHandle = 0x1000;

constexpr HGDIOBJ kStockBase = 0x80000000;
constexpr int kStockBitmap = 21;  // the one-pixel bitmap of a new memory context

// The stock objects: index, kind, colour, whether they draw nothing.
struct Stock {
    int index;
    ObjectKind kind;
    COLORREF colour;
    bool null;
};
const Stock kStock[] = {
    {WHITE_BRUSH, ObjectKind::Brush, RGB(255, 255, 255), false},
    {LTGRAY_BRUSH, ObjectKind::Brush, RGB(192, 192, 192), false},
    {GRAY_BRUSH, ObjectKind::Brush, RGB(128, 128, 128), false},
    {DKGRAY_BRUSH, ObjectKind::Brush, RGB(64, 64, 64), false},
    {BLACK_BRUSH, ObjectKind::Brush, RGB(0, 0, 0), false},
    {NULL_BRUSH, ObjectKind::Brush, 0, true},
    {WHITE_PEN, ObjectKind::Pen, RGB(255, 255, 255), false},
    {BLACK_PEN, ObjectKind::Pen, RGB(0, 0, 0), false},
    {NULL_PEN, ObjectKind::Pen, 0, true},
    {DEFAULT_PALETTE, ObjectKind::Palette, 0, false},
    {kStockBitmap, ObjectKind::Bitmap, 0, false},
};

void EnsureStock() {
    if (g_objects.count(kStockBase + BLACK_PEN)) return;
    for (const Stock& s : kStock) {
        Object o;
        o.stock = true;
        o.kind = s.kind;
        o.colour = s.colour;
        o.null = s.null;
        if (s.kind == ObjectKind::Bitmap) o.pixels = std::make_shared<Surface>(1, 1);
        g_objects[kStockBase + s.index] = std::move(o);
    }
}

}  // namespace

Context* FindContext(HDC dc) {
    const auto it = g_contexts.find(dc);
    return it == g_contexts.end() ? nullptr : &it->second;
}

Object* FindObject(HGDIOBJ object) {
    EnsureStock();
    const auto it = g_objects.find(object);
    return it == g_objects.end() ? nullptr : &it->second;
}

HGDIOBJ AddObject(Object object) {
    const HGDIOBJ handle = g_nextHandle++;
    g_objects[handle] = std::move(object);
    return handle;
}

HDC AddContext(Context context) {
    EnsureStock();
    context.pen = kStockBase + BLACK_PEN;
    context.brush = kStockBase + WHITE_BRUSH;
    context.palette = kStockBase + DEFAULT_PALETTE;
    if (context.kind == DcKind::Memory) {
        context.bitmap = kStockBase + kStockBitmap;
    }
    const HDC handle = g_nextHandle++;
    g_contexts[handle] = std::move(context);
    return handle;
}

void RemoveContext(HDC dc) {
    Context* c = FindContext(dc);
    if (!c) return;
    if (Object* b = FindObject(c->bitmap); b && !b->stock) b->selectedIn = 0;
    if (Object* p = FindObject(c->palette); p && !p->stock) --p->selections;
    g_contexts.erase(dc);
}

void RemoveObject(HGDIOBJ object) { g_objects.erase(object); }

namespace {

int LiveCount() {
    int n = static_cast<int>(g_contexts.size());
    for (const auto& [handle, o] : g_objects)
        if (!o.stock) ++n;
    return n;
}

void Reset() {
    g_contexts.clear();
    g_objects.clear();
}

}  // namespace
}  // namespace detail

using namespace detail;

namespace {

// The pixels a context draws on: its surface, or its selected bitmap's; nullptr for a metafile.
Surface* Pixels(Context& c) {
    if (c.kind == DcKind::Window) return c.surface.get();
    if (c.kind == DcKind::Memory) {
        Object* b = FindObject(c.bitmap);
        return b ? b->pixels.get() : nullptr;
    }
    return nullptr;
}

// One record: its type, its size, its fields.
void Record(Context& c, std::uint32_t type, std::initializer_list<std::int32_t> fields) {
    std::string& out = c.recording->records;
    auto put = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(type);
    put(static_cast<std::uint32_t>(8 + 4 * fields.size()));
    for (std::int32_t f : fields) put(static_cast<std::uint32_t>(f));
    ++c.recording->count;
}

void Cover(Context& c, int left, int top, int right, int bottom) {
    Recording& r = *c.recording;
    if (!r.any) {
        r.bounds = RECT{left, top, right, bottom};
        r.any = true;
        return;
    }
    r.bounds.left = std::min(r.bounds.left, left);
    r.bounds.top = std::min(r.bounds.top, top);
    r.bounds.right = std::max(r.bounds.right, right);
    r.bounds.bottom = std::max(r.bounds.bottom, bottom);
}

}  // namespace

void FillPixels(Surface& s, int left, int top, int right, int bottom, COLORREF colour) {
    for (int y = std::max(top, 0); y < std::min(bottom, s.Height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, s.Width()); ++x) s.Set(x, y, colour);
}

void LinePixels(Surface& s, int x0, int y0, int x1, int y1, COLORREF colour) {
    // A line that leaves the surface is clipped first to the surface and a pixel around it, so
    // drawing it costs no more than a line across the surface, whatever its length.
    long long ax = x0, ay = y0, bx = x1, by = y1;
    auto inside = [&s](long long x, long long y) {
        return x >= -1 && y >= -1 && x <= s.Width() && y <= s.Height();
    };
    if (!inside(ax, ay) || !inside(bx, by)) {
        const double dx = static_cast<double>(bx - ax), dy = static_cast<double>(by - ay);
        double from = 0, to = 1;
        // Keeps the part of the line where p * t <= q.
        auto keep = [&](double p, double q) {
            if (p == 0) return q >= 0;
            const double t = q / p;
            if (p < 0) {
                if (t > to) return false;
                from = std::max(from, t);
            } else {
                if (t < from) return false;
                to = std::min(to, t);
            }
            return true;
        };
        if (!keep(-dx, static_cast<double>(ax + 1)) || !keep(dx, static_cast<double>(s.Width() - ax)) ||
            !keep(-dy, static_cast<double>(ay + 1)) || !keep(dy, static_cast<double>(s.Height() - ay)))
            return;
        const long long cx0 = std::llround(static_cast<double>(ax) + from * dx);
        const long long cy0 = std::llround(static_cast<double>(ay) + from * dy);
        bx = std::llround(static_cast<double>(ax) + to * dx);
        by = std::llround(static_cast<double>(ay) + to * dy);
        ax = cx0;
        ay = cy0;
    }
    const long long dx = std::llabs(bx - ax), dy = -std::llabs(by - ay);
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    long long err = dx + dy;
    for (;;) {
        s.Set(static_cast<int>(ax), static_cast<int>(ay), colour);
        if (ax == bx && ay == by) break;
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
        }
    }
}

// ---- Device contexts ----

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface) {
    if (!surface) return 0;
    Context c;
    c.kind = DcKind::Window;
    c.surface = std::move(surface);
    return AddContext(std::move(c));
}

HDC CreateCompatibleDC(HDC dc) {
    if (dc != 0 && !FindContext(dc)) return 0;
    Context c;
    c.kind = DcKind::Memory;
    return AddContext(std::move(c));
}

HDC detail::CreateMetafileContext() {
    Context c;
    c.kind = DcKind::Metafile;
    c.recording = std::make_unique<Recording>();
    return AddContext(std::move(c));
}

bool DeleteDC(HDC dc) {
    if (!FindContext(dc)) return false;
    RemoveContext(dc);
    return true;
}

bool IsDC(HDC dc) { return FindContext(dc) != nullptr; }

HGDIOBJ GetStockObject(int index) {
    Object* o = FindObject(kStockBase + index);
    return o && o->stock ? kStockBase + index : 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Context* c = FindContext(dc);
    Object* o = FindObject(object);
    if (!c || !o) return 0;
    switch (o->kind) {
        case ObjectKind::Bitmap: {
            if (c->kind != DcKind::Memory || (o->selectedIn != 0 && o->selectedIn != dc)) return 0;
            const HBITMAP old = c->bitmap;
            if (Object* b = FindObject(old); b && !b->stock) b->selectedIn = 0;
            if (!o->stock) o->selectedIn = dc;
            c->bitmap = object;
            return old;
        }
        case ObjectKind::Pen:
        case ObjectKind::Brush: {
            if (c->kind == DcKind::Metafile) {
                if (!o->stock) return 0;
                Record(*c, kRecordSelect, {static_cast<std::int32_t>(object)});
            }
            HGDIOBJ& slot = o->kind == ObjectKind::Pen ? c->pen : c->brush;
            const HGDIOBJ old = slot;
            slot = object;
            return old;
        }
        default:
            return 0;
    }
}

bool DeleteObject(HGDIOBJ object) {
    Object* o = FindObject(object);
    if (!o || o->stock || o->kind == ObjectKind::Metafile || o->selectedIn != 0 || o->selections > 0)
        return false;
    RemoveObject(object);
    return true;
}

int LiveObjectCount() { return detail::LiveCount(); }

// ---- Pixels and drawing ----

COLORREF GetPixel(HDC dc, int x, int y) {
    Context* c = FindContext(dc);
    Surface* s = c ? Pixels(*c) : nullptr;
    return s ? s->At(x, y) : CLR_INVALID;
}

bool MoveToEx(HDC dc, int x, int y) {
    Context* c = FindContext(dc);
    if (!c) return false;
    if (c->recording) Record(*c, kRecordMoveTo, {x, y});
    c->x = x;
    c->y = y;
    return true;
}

bool LineTo(HDC dc, int x, int y) {
    Context* c = FindContext(dc);
    if (!c) return false;
    const Object* pen = FindObject(c->pen);
    if (c->recording) {
        Record(*c, kRecordLineTo, {x, y});
        if (pen && !pen->null)
            Cover(*c, std::min(c->x, x), std::min(c->y, y), std::max(c->x, x), std::max(c->y, y));
    } else if (Surface* s = Pixels(*c); s && pen && !pen->null) {
        LinePixels(*s, c->x, c->y, x, y, pen->colour);
    }
    c->x = x;
    c->y = y;
    return true;
}

bool FillRect(HDC dc, const RECT& rect, HBRUSH brush) {
    Context* c = FindContext(dc);
    const Object* b = FindObject(brush);
    if (!c || !b || b->kind != ObjectKind::Brush) return false;
    if (c->recording) {
        const HGDIOBJ oldBrush = SelectObject(dc, brush);
        if (oldBrush == 0) return false;
        const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        const bool done = Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        return done;
    }
    if (Surface* s = Pixels(*c); s && !b->null)
        FillPixels(*s, rect.left, rect.top, rect.right, rect.bottom, b->colour);
    return true;
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Context* c = FindContext(dc);
    if (!c) return false;
    const Object* pen = FindObject(c->pen);
    const Object* brush = FindObject(c->brush);
    const bool outline = pen && !pen->null;
    const bool fill = brush && !brush->null;
    if (c->recording) {
        Record(*c, kRecordRectangle, {left, top, right, bottom});
        if ((outline || fill) && right > left && bottom > top) Cover(*c, left, top, right - 1, bottom - 1);
        return true;
    }
    Surface* s = Pixels(*c);
    if (!s || right <= left || bottom <= top) return true;
    if (!outline) {
        if (fill) FillPixels(*s, left, top, right, bottom, brush->colour);
        return true;
    }
    if (fill) FillPixels(*s, left + 1, top + 1, right - 1, bottom - 1, brush->colour);
    LinePixels(*s, left, top, right - 1, top, pen->colour);
    LinePixels(*s, right - 1, top, right - 1, bottom - 1, pen->colour);
    LinePixels(*s, right - 1, bottom - 1, left, bottom - 1, pen->colour);
    LinePixels(*s, left, bottom - 1, left, top, pen->colour);
    return true;
}

bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, std::uint32_t rop) {
    Context* d = FindContext(dst);
    Context* s = FindContext(src);
    if (!d || !s || rop != SRCCOPY) return false;
    Surface* to = Pixels(*d);
    Surface* from = Pixels(*s);
    if (!to || !from) return false;
    // Through a copy, so that a block copied within one surface reads the pixels before the copy.
    const Surface source = *from;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            if (source.Inside(sx + col, sy + row)) to->Set(x + col, y + row, source.At(sx + col, sy + row));
    return true;
}

// ---- Bitmaps ----

std::uint64_t DibRowBytes(std::int32_t width, int bitsPerPixel) {
    const std::uint64_t bits =
        static_cast<std::uint64_t>(std::llabs(width)) * static_cast<std::uint64_t>(bitsPerPixel);
    return (bits + 31) / 32 * 4;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colours,
                       std::span<const std::uint8_t> bits) {
    const int bpp = header.biBitCount;
    if (header.biSize != 40 || header.biPlanes != 1 || header.biCompression != BI_RGB ||
        (bpp != 1 && bpp != 4 && bpp != 8) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biWidth > 0x8000 || header.biHeight > 0x8000 || header.biHeight < -0x8000)
        return 0;
    const int width = header.biWidth;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const std::uint64_t stride = DibRowBytes(width, bpp);
    if (stride * static_cast<std::uint64_t>(height) > bits.size()) return 0;
    auto pixels = std::make_shared<Surface>(width, height);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* line = bits.data() + stride * static_cast<std::uint64_t>(row);
        const int y = header.biHeight > 0 ? height - 1 - row : row;
        for (int x = 0; x < width; ++x) {
            const int bit = x * bpp;
            const unsigned index = (line[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
            const RGBQUAD q = index < colours.size() ? colours[index] : RGBQUAD{};
            pixels->Set(x, y, RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
    }
    Object o;
    o.kind = ObjectKind::Bitmap;
    o.pixels = std::move(pixels);
    return AddObject(std::move(o));
}

bool GetBitmapSize(HBITMAP bitmap, int& width, int& height) {
    const Object* o = FindObject(bitmap);
    if (!o || o->kind != ObjectKind::Bitmap) return false;
    width = o->pixels->Width();
    height = o->pixels->Height();
    return true;
}

// ---- Palettes ----

HPALETTE CreatePalette(const LOGPALETTE& palette) {
    if (palette.palVersion != 0x300 || palette.palPalEntry.empty()) return 0;
    Object o;
    o.kind = ObjectKind::Palette;
    o.entries = palette.palPalEntry;
    return AddObject(std::move(o));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool) {
    Context* c = FindContext(dc);
    Object* p = FindObject(palette);
    if (!c || !p || p->kind != ObjectKind::Palette) return 0;
    const HPALETTE old = c->palette;
    if (Object* o = FindObject(old); o && !o->stock) --o->selections;
    if (!p->stock) ++p->selections;
    c->palette = palette;
    return old;
}

unsigned RealizePalette(HDC dc) {
    Context* c = FindContext(dc);
    Object* p = c ? FindObject(c->palette) : nullptr;
    if (!p) return GDI_ERROR;
    ++p->realized;
    return static_cast<unsigned>(p->entries.size());
}

HPALETTE GetCurrentPalette(HDC dc) {
    Context* c = FindContext(dc);
    return c ? c->palette : 0;
}

std::vector<PALETTEENTRY> GetPaletteEntries(HPALETTE palette) {
    const Object* p = FindObject(palette);
    return p && p->kind == ObjectKind::Palette ? p->entries : std::vector<PALETTEENTRY>{};
}

int RealizeCount(HPALETTE palette) {
    const Object* p = FindObject(palette);
    return p ? p->realized : 0;
}

void ResetGdiState() { detail::Reset(); }

}  // namespace gdi
