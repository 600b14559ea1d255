#include "platform/gdi/metafile.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/gdi/internal.h"

namespace gdi {

using namespace detail;

namespace {

constexpr std::uint32_t kHeaderSize = 88;
constexpr std::uint32_t kEndSize = 20;
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::int32_t GetI32(std::string_view b, std::size_t at) { return static_cast<std::int32_t>(GetU32(b, at)); }

// v as an int, the nearest one when it lies beyond the range.
std::int32_t Saturated(long long v) {
    return static_cast<std::int32_t>(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

// 0.01 mm for a number of screen pixels (96 to the inch).
std::int32_t Hundredths(long long pixels) { return Saturated(pixels * 2540LL / 96); }

std::string Assemble(const Recording& r) {
    const RECT b = r.any ? r.bounds : RECT{0, 0, -1, -1};
    std::string out;
    PutU32(out, kRecordHeader);
    PutU32(out, kHeaderSize);
    for (std::int32_t v : {b.left, b.top, b.right, b.bottom}) PutU32(out, static_cast<std::uint32_t>(v));
    for (std::int32_t v :
         {Hundredths(b.left), Hundredths(b.top), Hundredths(b.right + 1LL), Hundredths(b.bottom + 1LL)})
        PutU32(out, static_cast<std::uint32_t>(v));
    PutU32(out, kSignature);
    PutU32(out, 0x10000);  // version
    PutU32(out, static_cast<std::uint32_t>(kHeaderSize + r.records.size() + kEndSize));
    PutU32(out, static_cast<std::uint32_t>(r.count + 2));
    PutU32(out, 1);  // handles (16 bits) and a reserved word: only stock objects are used
    PutU32(out, 0);  // description: none
    PutU32(out, 0);
    PutU32(out, 0);                                                    // palette entries
    for (std::uint32_t v : {1024u, 768u, 270u, 203u}) PutU32(out, v);  // the screen in pixels and millimetres
    out += r.records;
    PutU32(out, kRecordEnd);
    PutU32(out, kEndSize);
    PutU32(out, 0);
    PutU32(out, 16);
    PutU32(out, kEndSize);
    return out;
}

// The records of sound metafile bytes, each as its offset; empty when the bytes are not sound.
std::vector<std::size_t> Records(std::string_view b) {
    if (b.size() < kHeaderSize || GetU32(b, 0) != kRecordHeader || GetU32(b, 40) != kSignature ||
        GetU32(b, 48) != b.size())
        return {};
    std::vector<std::size_t> records;
    std::size_t at = 0;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = GetU32(b, at + 4);
        if (size < 8 || size % 4 != 0 || size > b.size() - at) return {};
        records.push_back(at);
        if (GetU32(b, at) == kRecordEnd) return at + size == b.size() ? records : std::vector<std::size_t>{};
        at += size;
    }
    return {};
}

const Object* Metafile(HENHMETAFILE metafile) {
    const Object* o = FindObject(metafile);
    return o && o->kind == ObjectKind::Metafile ? o : nullptr;
}

HENHMETAFILE Keep(std::string bytes) {
    Object o;
    o.kind = ObjectKind::Metafile;
    o.bytes = std::move(bytes);
    return AddObject(std::move(o));
}

}  // namespace

HDC CreateEnhMetaFileA(HDC, const char*, const RECT*, const char*) { return CreateMetafileContext(); }

HENHMETAFILE CloseEnhMetaFile(HDC dc) {
    Context* c = FindContext(dc);
    if (!c || !c->recording) return 0;
    std::string bytes = Assemble(*c->recording);
    RemoveContext(dc);
    return Keep(std::move(bytes));
}

bool DeleteEnhMetaFile(HENHMETAFILE metafile) {
    if (!Metafile(metafile)) return false;
    RemoveObject(metafile);
    return true;
}

std::string GetEnhMetaFileBits(HENHMETAFILE metafile) {
    const Object* o = Metafile(metafile);
    return o ? o->bytes : std::string();
}

HENHMETAFILE SetEnhMetaFileBits(std::string_view bytes) {
    if (Records(bytes).empty()) return 0;
    return Keep(std::string(bytes));
}

bool GetEnhMetaFileBounds(HENHMETAFILE metafile, RECT& bounds) {
    const Object* o = Metafile(metafile);
    if (!o) return false;
    const RECT b{GetI32(o->bytes, 8), GetI32(o->bytes, 12), GetI32(o->bytes, 16), GetI32(o->bytes, 20)};
    if (b.right < b.left || b.bottom < b.top) return false;
    bounds = b;
    return true;
}

namespace {

bool Play(HDC dc, HENHMETAFILE metafile, const RECT& rect, bool fitted) {
    const Object* o = Metafile(metafile);
    Context* c = FindContext(dc);
    if (!o || !c) return false;
    const std::string bytes = o->bytes;  // the records may outlive a deletion during the play
    const HPEN pen = c->pen;
    const HBRUSH brush = c->brush;
    const int x = c->x, y = c->y;
    // A place of the drawing on dc: shifted to the rect's corner and, when fitted, shrunk
    // where the rect is smaller than the picture.
    const long long pictureWidth = GetI32(bytes, 16) + 1LL, pictureHeight = GetI32(bytes, 20) + 1LL;
    const long long rectWidth = rect.right - static_cast<long long>(rect.left);
    const long long rectHeight = rect.bottom - static_cast<long long>(rect.top);
    auto place = [fitted](long long v, int corner, long long room, long long size) {
        if (fitted && room > 0 && room < size) v = v * room / size;
        return Saturated(v + corner);
    };
    auto px = [&](std::int32_t v) { return place(v, rect.left, rectWidth, pictureWidth); };
    auto py = [&](std::int32_t v) { return place(v, rect.top, rectHeight, pictureHeight); };
    for (std::size_t at : Records(bytes)) {
        const std::uint32_t type = GetU32(bytes, at), size = GetU32(bytes, at + 4);
        auto field = [&](int i) { return GetI32(bytes, at + 8 + 4 * static_cast<std::size_t>(i)); };
        const int fields = static_cast<int>((size - 8) / 4);
        if (type == kRecordSelect && fields >= 1) {
            const HGDIOBJ object = static_cast<std::uint32_t>(field(0));
            if (const Object* s = FindObject(object); s && s->stock) SelectObject(dc, object);
        } else if (type == kRecordMoveTo && fields >= 2) {
            MoveToEx(dc, px(field(0)), py(field(1)));
        } else if (type == kRecordLineTo && fields >= 2) {
            LineTo(dc, px(field(0)), py(field(1)));
        } else if (type == kRecordRectangle && fields >= 4) {
            Rectangle(dc, px(field(0)), py(field(1)), px(field(2)), py(field(3)));
        }
    }
    if (Context* after = FindContext(dc)) {
        after->pen = pen;
        after->brush = brush;
        after->x = x;
        after->y = y;
    }
    return true;
}

}  // namespace

bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT& rect) {
    return Play(dc, metafile, rect, false);
}

bool PlayEnhMetaFileFitted(HDC dc, HENHMETAFILE metafile, const RECT& rect) {
    return Play(dc, metafile, rect, true);
}

}  // namespace gdi
