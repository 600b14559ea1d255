// What the drawing calls and the metafile calls share: the contexts and objects by handle.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"

namespace gdi::detail {

enum class ObjectKind { Bitmap, Palette, Pen, Brush, Metafile };

struct Object {
    ObjectKind kind = ObjectKind::Bitmap;
    bool stock = false;
    std::shared_ptr<Surface> pixels;    // Bitmap
    std::vector<PALETTEENTRY> entries;  // Palette
    COLORREF colour = 0;                // Pen, Brush
    bool null = false;                  // Pen, Brush: draws nothing
    std::string bytes;                  // Metafile
    HDC selectedIn = 0;                 // Bitmap: the memory context holding it
    int selections = 0;                 // Palette: contexts holding it
    int realized = 0;                   // Palette
};

// A metafile being recorded: its records so far and the pixels its drawing covers.
struct Recording {
    std::string records;  // the records after the header
    int count = 0;
    bool any = false;
    RECT bounds;  // inclusive
};

enum class DcKind { Window, Memory, Metafile };

struct Context {
    DcKind kind = DcKind::Window;
    std::shared_ptr<Surface> surface;  // Window
    HBITMAP bitmap = 0;                // Memory
    HPEN pen = 0;
    HBRUSH brush = 0;
    HPALETTE palette = 0;
    int x = 0, y = 0;
    std::unique_ptr<Recording> recording;  // Metafile
};

// Record types of the metafile layout.
constexpr std::uint32_t kRecordHeader = 1;
constexpr std::uint32_t kRecordEnd = 14;
constexpr std::uint32_t kRecordMoveTo = 27;
constexpr std::uint32_t kRecordSelect = 37;
constexpr std::uint32_t kRecordRectangle = 43;
constexpr std::uint32_t kRecordLineTo = 54;

// A context that records a metafile.
HDC CreateMetafileContext();

Context* FindContext(HDC dc);
Object* FindObject(HGDIOBJ object);
HGDIOBJ AddObject(Object object);
HDC AddContext(Context context);
void RemoveContext(HDC dc);
void RemoveObject(HGDIOBJ object);

}  // namespace gdi::detail
