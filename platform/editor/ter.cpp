#include "platform/editor/ter.h"

#include <algorithm>
#include <map>

#include "platform/forms/form.h"
#include "platform/gdi/metafile.h"

namespace ter {
namespace {

struct Kit {
    std::map<int, std::string> blocks;
    int nextBlock = 1;
    int defaultFlags = 0;
};
Kit& K() {
    static Kit kit;
    return kit;
}

int HandOut(const std::string& text, int& size) {
    size = static_cast<int>(text.size());
    const int handle = K().nextBlock++;
    K().blocks[handle] = text;
    return handle;
}

// Runs fn on the window's editor inside one kit action; r when there is no editor.
template <class R, class Fn>
R With(HWND w, R r, Fn fn) {
    TerControl* c = TerFromWindow(w);
    if (!c) return r;
    TerControl::Action action(*c);
    return fn(*c, c->Kit());
}

int PosOf(const Editor& e, int line, int column) {
    return column < 0 ? std::clamp(line, 0, e.doc.Size() - 1) : e.doc.Abs(line, column);
}

}  // namespace

int DefaultFlags() { return K().defaultFlags; }

int OpenBlocks() { return static_cast<int>(K().blocks.size()); }

void ResetKitState() { K() = Kit(); }

// ---- Commands and flags ----

bool TerCommand(HWND w, int id) {
    return With(w, false, [&](TerControl& c, Editor&) { return c.RunCommand(id); });
}

int TerMenuEnable(HWND w, int id) {
    TerControl* c = TerFromWindow(w);
    return c ? c->Kit().MenuEnable(id) : 1;
}

void TerIgnoreCommand(HWND w) {
    if (TerControl* c = TerFromWindow(w)) c->IgnoreCommand();
}

bool TerSetFlags(HWND w, bool set, int flags) {
    if (w == 0) {
        K().defaultFlags = set ? (K().defaultFlags | flags) : (K().defaultFlags & ~flags);
        return true;
    }
    return With(w, false, [&](TerControl&, Editor& e) {
        e.flags1 = set ? (e.flags1 | flags) : (e.flags1 & ~flags);
        return true;
    });
}

bool TerSetFlags3(HWND w, bool set, int flags) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.flags3 = set ? (e.flags3 | flags) : (e.flags3 & ~flags);
        return true;
    });
}

bool TerSetAccelHandle(HWND w, int accelerators) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.accelHandle = accelerators;
        return true;
    });
}

bool TerSetCharSet(HWND w, int charset) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.charset = charset;
        return true;
    });
}

bool TerEnableRefresh(HWND w, bool enable) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.refresh = enable;
        return true;
    });
}

bool TerRepaint(HWND w, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        if (repaint) ++e.repaints;
        return true;
    });
}

bool TerSetZoom(HWND w, int zoom) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.zoom = std::clamp(zoom, 1, 1000);
        return true;
    });
}

// ---- Caret, selection, positions ----

bool GetTerCursorPos(HWND w, int& line, int& column) {
    TerControl* c = TerFromWindow(w);
    if (!c) return false;
    c->Kit().doc.RowCol(c->Kit().Caret(), line, column);
    return true;
}

bool SetTerCursorPos(HWND w, int line, int column, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.SetCaret(PosOf(e, line, column));
        return true;
    });
}

bool SelectTerText(HWND w, int line1, int column1, int line2, int column2, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.Select(PosOf(e, line1, column1), PosOf(e, line2, column2));
        return true;
    });
}

bool DeselectTerText(HWND w, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.Deselect();
        return true;
    });
}

int TerRowColToAbs(HWND w, int line, int column) {
    TerControl* c = TerFromWindow(w);
    return c ? PosOf(c->Kit(), line, column) : -1;
}

bool TerPixToTextPos(HWND w, int x, int y, int& line, int& column) {
    TerControl* c = TerFromWindow(w);
    if (!c) return false;
    c->Kit().doc.RowCol(c->Kit().PositionAt(x, y), line, column);
    return true;
}

bool GetCaretPos(int& x, int& y) {
    auto* c = dynamic_cast<TerControl*>(forms::ActiveControl());
    if (!c || c->hWnd() == 0) return false;
    c->Kit().CaretPixels(x, y);
    return true;
}

// ---- Text in ----

bool TerInsertText(HWND w, const std::string& text, int font, int para, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) { return e.InsertText(text); });
}

bool InsertTerText(HWND w, const std::string& text, bool repaint) {
    return TerInsertText(w, text, -1, -1, repaint);
}

bool InsertRtfBuf(HWND w, const std::string& rtf, int length, int line, int column, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        const std::string text = length < 0 ? rtf : rtf.substr(0, static_cast<std::size_t>(length));
        if (line >= 0 || column >= 0) e.SetCaret(PosOf(e, line, column));
        Model m;
        if (!ReadRtf(text, m)) return false;
        return e.InsertModel(m);
    });
}

int TerPastePicture(HWND w, int format, const std::string& data, int width, int height, bool repaint) {
    // An enhanced metafile given without a size takes the size of its drawing.
    if (format == kPictureEnhMetafile && (width == 0 || height == 0)) {
        const gdi::HENHMETAFILE metafile = gdi::SetEnhMetaFileBits(data);
        gdi::RECT bounds;
        if (metafile != 0 && gdi::GetEnhMetaFileBounds(metafile, bounds)) {
            auto twips = [](int last) {
                return static_cast<int>(
                    std::min<long long>((last + 1LL) * kTwipsPerScreenPixel, kLargestPictureTwips));
            };
            if (width == 0) width = twips(bounds.right);
            if (height == 0) height = twips(bounds.bottom);
        }
        gdi::DeleteEnhMetaFile(metafile);
    }
    return With(w, 0, [&](TerControl&, Editor& e) { return e.PastePicture(format, data, width, height); });
}

// ---- Text out ----

int TerGetRtfSel(HWND w, int& size) {
    size = 0;
    TerControl* c = TerFromWindow(w);
    if (!c || !c->Kit().HasSelection()) return 0;
    return HandOut(c->Kit().RtfOf(c->Kit().SelStart(), c->Kit().SelEnd()), size);
}

int TerGetTextSel(HWND w, int& size) {
    size = 0;
    TerControl* c = TerFromWindow(w);
    if (!c || !c->Kit().HasSelection()) return 0;
    return HandOut(c->Kit().SelectedText(), size);
}

int GetTerBuffer(HWND w, int& size) {
    size = 0;
    TerControl* c = TerFromWindow(w);
    if (!c) return 0;
    return HandOut(c->Data(), size);
}

std::string HandleToStr(int handle, int size) {
    auto it = K().blocks.find(handle);
    if (it == K().blocks.end()) return std::string();
    std::string text = std::move(it->second);
    K().blocks.erase(it);
    if (size < 0) size = 0;
    text.resize(static_cast<std::size_t>(size), '\0');
    return text;
}

// ---- Formats ----

int PointsOfSize(int size) {
    int points = size;
    if (size < 0) {
        // Twips, rounded to the nearest point, a half to the even one (-210 is 10 points).
        const long long twips = -static_cast<long long>(size);
        const long long whole = twips / 20, rest = twips % 20;
        points = static_cast<int>(whole + ((rest > 10 || (rest == 10 && whole % 2 != 0)) ? 1 : 0));
    }
    return points >= 1 && points <= kMaxPoints ? points : 0;
}

bool SetTerDefaultFont(HWND w, const std::string& face, int size, int style, Rgb color, bool repaint) {
    const int points = PointsOfSize(size);
    if (points == 0) return false;
    return With(w, false, [&](TerControl&, Editor& e) {
        CharFormat f;
        f.face = face;
        f.points = points;
        f.style = style;
        f.color = color;
        e.defaultFont = f;
        // Text that still has the old default takes the new one.
        for (int i = 0; i < e.doc.Size(); ++i) {
            if (e.doc.At(i).font == 0) e.doc.SetFont(i, e.doc.AddFont(f));
        }
        return true;
    });
}

bool SetTerFont(HWND w, const std::string& face, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.ChangeFormat([&](CharFormat& f) { f.face = face; });
        return true;
    });
}

bool SetTerPointSize(HWND w, int size, bool repaint) {
    const int points = PointsOfSize(size);
    if (points == 0) return false;
    return With(w, false, [&](TerControl&, Editor& e) {
        e.ChangeFormat([&](CharFormat& f) { f.points = points; });
        return true;
    });
}

bool SetTerColor(HWND w, Rgb color, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.ChangeFormat([&](CharFormat& f) { f.color = color & 0xFFFFFF; });
        return true;
    });
}

bool SetTerCharStyle(HWND w, int style, bool on, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.ChangeFormat([&](CharFormat& f) { f.style = on ? (f.style | style) : (f.style & ~style); });
        return true;
    });
}

bool SetTerParaFmt(HWND w, int flags, bool set, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        // Centre and right exclude each other: setting one clears the other.
        if (set && (flags & (kParaCentre | kParaRight))) e.SetParaFlags(kParaCentre | kParaRight, false);
        e.SetParaFlags(flags, set);
        return true;
    });
}

bool ParaNormal(HWND w, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.ParaNormal();
        return true;
    });
}

int TerGetEffectiveFont(HWND w) {
    TerControl* c = TerFromWindow(w);
    return c ? c->Kit().EffectiveFont() : -1;
}

bool GetFontInfo(HWND w, int font, std::string& face, int& points, int& style) {
    TerControl* c = TerFromWindow(w);
    if (!c || font < 0 || font >= static_cast<int>(c->Kit().doc.Fonts().size())) return false;
    const CharFormat& f = c->Kit().doc.Font(font);
    face = f.face;
    points = f.points;
    style = f.style;
    return true;
}

bool TerGetTextColor(HWND w, int font, Rgb& color, Rgb& background) {
    TerControl* c = TerFromWindow(w);
    if (!c || font < 0 || font >= static_cast<int>(c->Kit().doc.Fonts().size())) return false;
    color = c->Kit().doc.Font(font).color;
    background = 0xFFFFFF;
    return true;
}

bool TerGetParaInfo(HWND w, int line, int& flags) {
    TerControl* c = TerFromWindow(w);
    if (!c || line < 0 || line >= c->Kit().doc.LineCount()) return false;
    flags = c->Kit().doc.At(c->Kit().doc.LineEnd(line)).para;
    return true;
}

bool TerGetLineInfo(HWND w, int line, int& cell) {
    TerControl* c = TerFromWindow(w);
    if (!c || line < 0 || line >= c->Kit().doc.LineCount()) return false;
    const Model& d = c->Kit().doc;
    int end = d.LineEnd(line);
    if (d.At(end).c == kRowChar && end > 0) --end;
    cell = d.At(end).cell;
    return cell != 0;
}

bool TerGetCellInfo(HWND w, int cell, int& width, int& flags) {
    TerControl* c = TerFromWindow(w);
    if (!c || cell < 1 || cell > static_cast<int>(c->Kit().doc.Cells().size())) return false;
    const Cell& info = c->Kit().doc.Cells()[static_cast<std::size_t>(cell - 1)];
    width = info.width;
    flags = info.flags;
    return true;
}

// ---- Tables, page ----

bool TerCreateTable(HWND w, int rows, int columns, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) { return e.CreateTable(rows, columns); });
}

bool TerPosTable(HWND w, int table, int row, int column, int where, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        if (table < 0) table = e.doc.TableAt(e.Caret());
        if (table < 0) return false;
        const int end = e.doc.FindCell(table, row, column);
        if (end < 0) return false;
        int first = 0, last = 0;
        e.doc.CellRange(end, first, last);
        e.SetCaret(where == kCellEnd ? last : first);
        return true;
    });
}

bool TerSetTableColWidth(HWND w, int width, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        const int cell = e.doc.At(e.Caret()).cell;
        if (cell == 0 || width < 1) return false;
        // The column's place in its row.
        const int row = e.doc.Cells()[static_cast<std::size_t>(cell - 1)].row;
        int column = 0;
        for (int id = 1; id < cell; ++id)
            column += e.doc.Cells()[static_cast<std::size_t>(id - 1)].row == row;
        const int table = e.doc.Rows()[static_cast<std::size_t>(row - 1)].table;
        for (int id = 1; id <= static_cast<int>(e.doc.Cells().size()); ++id) {
            Cell& c = e.doc.CellAt(id);
            if (e.doc.Rows()[static_cast<std::size_t>(c.row - 1)].table != table) continue;
            int n = 0;
            for (int k = 1; k < id; ++k) n += e.doc.Cells()[static_cast<std::size_t>(k - 1)].row == c.row;
            if (n == column) c.width = width;
        }
        return true;
    });
}

bool TerRowHeight(HWND w, int height, bool allRows, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        const int cell = e.doc.At(e.Caret()).cell;
        if (cell == 0) return false;
        const int row = e.doc.Cells()[static_cast<std::size_t>(cell - 1)].row;
        const int table = e.doc.Rows()[static_cast<std::size_t>(row - 1)].table;
        for (int id = 1; id <= static_cast<int>(e.doc.Rows().size()); ++id) {
            Row& r = e.doc.RowAt(id);
            if (id == row || (allRows && r.table == table)) r.height = height;
        }
        return true;
    });
}

bool TerSetDefCellMargin(HWND w, int margin) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.defCellMargin = std::max(margin, 0);
        return true;
    });
}

bool TerCellVertAlign(HWND w, int which, int flags, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.SetCellFlags(kCellVertCentre, (flags & kCellVertCentre) != 0);
        return true;
    });
}

bool TerSetPaperEx(HWND w, int paper, int width, int height, int orientation, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        if (width < 1 || height < 1) return false;
        e.paper = Paper{paper, width, height, orientation};
        return true;
    });
}

bool TerSetMargin(HWND w, int left, int right, int top, int bottom, bool repaint) {
    return With(w, false, [&](TerControl&, Editor& e) {
        e.margins = Margins{left, right, top, bottom};
        return true;
    });
}

}  // namespace ter
