// The views of the kinds above the toolkit: the editor kit's window and the toolbar, each
// painted from its model at every paint.
#include <QFontMetricsF>
#include <QMenu>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/editor/control.h"
#include "platform/editor/ter.h"
#include "platform/forms/input.h"
#include "platform/presenter/internal.h"
#include "platform/presenter/presenter.h"
#include "platform/runtime/text.h"
#include "platform/system/fonts.h"
#include "platform/toolbar/toolbar.h"

namespace present {
namespace {

// ---- The editor ----

QColor RgbColor(ter::Rgb c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QFont KitFont(const ter::CharFormat& f, double scale) {
    QFont font(QString::fromStdString(f.face));
    font.setStyleHint(QFont::SansSerif);
    // The size in points on a 96-dpi screen: 4/3 pixels a point.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.points * 4.0 / 3.0 * scale))));
    font.setBold(f.style & ter::kStyleBold);
    font.setItalic(f.style & ter::kStyleItalic);
    font.setUnderline(f.style & ter::kStyleUnderline);
    return font;
}

// A cell's outline stands just outside its column, so that the text never covers it.
constexpr double kOutlineGap = 1;

// Each table cell's outline: just outside its column across, its row down (from the row's top, which the
// row end's line keeps, to the row's height by the kit's rule: exactly, at least, or as its
// tallest cell).
void PaintCells(QPainter& p, const ter::Model& doc, const std::vector<ter::LineBox>& boxes, double scale,
                bool gridlines) {
    struct Span {
        int top = 0, bottom = 0;
        bool known = false;
    };
    std::map<int, Span> rows;                        // row id -> extent
    std::map<int, std::pair<int, int>> cellColumns;  // cell id -> left, right
    for (int l = 0; l < static_cast<int>(boxes.size()); ++l) {
        const ter::Char& end = doc.At(doc.LineEnd(l));
        const ter::LineBox& b = boxes[static_cast<std::size_t>(l)];
        if (end.c == ter::kRowChar && end.row > 0) {
            Span& s = rows[end.row];
            s.top = b.y;
            s.known = true;
            continue;
        }
        if (end.cell == 0) continue;
        const ter::Cell& cell = doc.Cells().at(static_cast<std::size_t>(end.cell - 1));
        Span& s = rows[cell.row];
        s.bottom = std::max(s.bottom, b.y + b.height);
        cellColumns[end.cell] = {b.left - cell.margin, b.right + cell.margin};
    }
    p.save();
    p.setPen(QPen(gridlines ? QColor(192, 192, 192) : QColor(128, 128, 128), 1,
                  gridlines ? Qt::DotLine : Qt::SolidLine));
    for (const auto& [id, column] : cellColumns) {
        const ter::Cell& cell = doc.Cells().at(static_cast<std::size_t>(id - 1));
        const Span& s = rows[cell.row];
        if (!s.known) continue;
        const int height = doc.Rows().at(static_cast<std::size_t>(cell.row - 1)).height;
        const int bottom = height < 0 ? s.top - height : std::max(s.bottom, s.top + height);
        p.drawRect(QRectF(column.first * scale - kOutlineGap, s.top * scale,
                          (column.second - column.first) * scale + 2 * kOutlineGap,
                          (bottom - s.top) * scale));
    }
    p.restore();
}

// A picture of the text standing on the line's bottom in its place: a metafile drawn at its
// size, anything else (or a metafile that cannot be read) as a grey frame.
void PaintKitPicture(QPainter& p, const ter::Picture* picture, const QRectF& place, double scale) {
    const QRectF where = picture ? QRectF(place.left(), place.bottom() - picture->height * scale,
                                          picture->width * scale, picture->height * scale)
                                 : place;
    const QImage image = picture && picture->format == ter::kPictureEnhMetafile
                             ? MetafileImage(picture->data, where.size().toSize() + QSize(1, 1))
                             : QImage();
    if (image.isNull()) {
        p.setPen(Qt::gray);
        p.drawRect(place.adjusted(0, 0, -1, -1));
        return;
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(where, image);
    p.restore();
}

}  // namespace

void PaintEditor(QPainter& p, const ter::Editor& kit, bool caret, const QRect& area) {
    const ter::Model& doc = kit.doc;
    p.fillRect(area, Qt::white);
    const double scale = (kit.zoom > 0 ? kit.zoom : 100) / 100.0 / kTwips;
    const std::vector<ter::LineBox> boxes = kit.Layout();
    p.save();
    // The lines from the first shown one stand at the window's top.
    const int scrolled = kit.ScrollPixels();
    p.translate(ter::kWindowBorder, ter::kWindowBorder - scrolled);
    PaintCells(p, doc, boxes, scale, kit.gridlines);
    for (int l = 0; l < static_cast<int>(boxes.size()); ++l) {
        const ter::LineBox& b = boxes[static_cast<std::size_t>(l)];
        const int start = doc.LineStart(l), end = doc.LineEnd(l);
        // One baseline for the line, above the deepest descent of its fonts.
        double descent = 0;
        for (int i = start; i < end; ++i) {
            const ter::Char& ch = doc.At(i);
            if (ch.c != ter::kPictureChar)
                descent =
                    std::max(descent, QFontMetricsF(KitFont(doc.Font(ch.font), scale * kTwips)).descent());
        }
        const double baseline = (b.y + b.height) * scale - descent;
        p.save();
        // A cell's text stays inside its column: the label's printable area.
        if (doc.At(end).cell != 0)
            p.setClipRect(QRectF(b.left * scale, b.y * scale, (b.right - b.left) * scale, b.height * scale));
        int x = b.x;
        for (int i = start; i <= end;) {
            const ter::Char& ch = doc.At(i);
            const bool selected = i >= kit.SelStart() && i < kit.SelEnd();
            if (ter::Model::IsLineEnd(ch.c)) {
                if (selected)
                    p.fillRect(QRectF(x * scale, b.y * scale, 4, b.height * scale),
                               ToQColor(forms::vbHighlight));
                break;
            }
            if (static_cast<unsigned char>(ch.c) < 32 && ch.c != ter::kPictureChar) {
                x += kit.AdvanceAt(i++);  // a tab: room, nothing drawn
                continue;
            }
            if (ch.c == ter::kPictureChar) {
                const QRectF cell(x * scale, b.y * scale, kit.AdvanceAt(i) * scale, b.height * scale);
                if (selected) p.fillRect(cell, ToQColor(forms::vbHighlight));
                PaintKitPicture(p, doc.PictureOf(doc.Font(ch.font).picture), cell, scale);
                x += kit.AdvanceAt(i++);
                continue;
            }
            // A run: the characters of one format and one side of the selection's edges, drawn
            // as a whole with the face's own spacing and fitted across the advances the kit
            // gives them, so that the caret and the selection stand where the kit counts.
            std::string run;
            int width = 0;
            int j = i;
            for (; j < end; ++j) {
                const ter::Char& c = doc.At(j);
                if (static_cast<unsigned char>(c.c) < 32 || c.font != ch.font ||
                    (j >= kit.SelStart() && j < kit.SelEnd()) != selected)
                    break;
                run += c.c;
                width += kit.AdvanceAt(j);
            }
            const QRectF extent(x * scale, b.y * scale, width * scale, b.height * scale);
            if (selected) p.fillRect(extent, ToQColor(forms::vbHighlight));
            const ter::CharFormat& f = doc.Font(ch.font);
            const QFont font = KitFont(f, scale * kTwips);
            // Text typed under a keyboard of another character set holds that code page's bytes.
            const QString text = QString::fromStdString(rt::ToUtf8(run, sys::CharsetCodePage(f.charset)));
            const double natural = QFontMetricsF(font).horizontalAdvance(text);
            p.setFont(font);
            p.setPen(selected ? ToQColor(forms::vbHighlightText) : RgbColor(f.color));
            p.save();
            p.translate(extent.x(), baseline);
            if (natural > 0) p.scale(extent.width() / natural, 1);
            p.drawText(QPointF(0, 0), text);
            p.restore();
            x += width;
            i = j;
        }
        p.restore();
    }
    if (caret) {
        int cx = 0, cy = 0;
        kit.CaretPixels(cx, cy);
        const int line = doc.LineOf(kit.Caret());
        const double h =
            line < static_cast<int>(boxes.size()) ? boxes[static_cast<std::size_t>(line)].height * scale : 16;
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(cx + 0.5, cy + scrolled), QPointF(cx + 0.5, cy + scrolled + h));
    }
    p.restore();
    p.setPen(ToQColor(forms::vbButtonShadow));
    p.drawRect(area.adjusted(0, 0, -1, -1));
}

namespace {

// The kit's window: its lines where the kit's layout puts them, the outlines of table cells, the selection
// and, with the focus, the caret.
class EditorView : public QWidget {
public:
    EditorView(QWidget* parent, Target target) : QWidget(parent), target_(std::move(target)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        auto* c = dynamic_cast<ter::TerControl*>(Resolve(target_));
        if (!c) return;
        QPainter p(this);
        PaintEditor(p, c->Kit(), c->HasFocus(), rect());
    }

private:
    Target target_;
};

// ---- The toolbar ----

constexpr int kBandHeight = 26;
constexpr int kButtonWidth = 19;  // a 16-pixel picture and its margins
constexpr int kComboWidth = 100;
constexpr int kDropWidth = 9;  // the arrow beside a tool that opens a pop-up band

struct ToolPlace {
    const bar::Band* band = nullptr;
    const bar::Tool* tool = nullptr;
    QRect rect;
};

// Where each visible tool of the docked bands lies: one row a band, tools left to right.
std::vector<ToolPlace> PlaceTools(const bar::ActiveBar& b) {
    std::vector<ToolPlace> out;
    int y = 0;
    for (const bar::Band& band : b.AllBands()) {
        if (band.popup) continue;
        int x = 4;
        for (const bar::Tool& t : band.tools) {
            if (!t.Visible) continue;
            const int w = t.Width > 0 ? static_cast<int>(t.Width)
                                      : (t.type == bar::kToolCombo
                                             ? kComboWidth
                                             : kButtonWidth + (t.subBand.empty() ? 0 : kDropWidth));
            out.push_back(ToolPlace{&band, &t, QRect(x, y + 2, w, kBandHeight - 4)});
            x += w + (t.type == bar::kToolCombo ? 1 : 0);  // buttons stand side by side
        }
        y += kBandHeight;
    }
    return out;
}

// Where a combo tool's text stands: after a small margin, before its drop-down arrow.
constexpr int kComboArrow = 12;
QRect ComboTextRoom(const QRect& tool) { return tool.adjusted(2, 0, -kComboArrow - 2, 0); }

// A button tool's picture, centred on the button, its mask colour left out (the button shows
// through); a picture whose pixels are not at hand shows as the placeholder.
void PaintToolPicture(QPainter& p, const bar::Tool& t, const QRect& r) {
    const QImage image = PictureImage(t.picture);
    if (image.isNull()) {
        const QSizeF size(t.picture.Width / kTwips, t.picture.Height / kTwips);
        PaintPicture(p, t.picture,
                     QRectF(QPointF(r.center()) - QPointF(size.width() / 2, size.height() / 2), size));
        return;
    }
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = ToQColor(t.maskColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < masked.height(); ++y) {
        for (int x = 0; x < masked.width(); ++x) {
            if ((masked.pixel(x, y) & 0xFFFFFF) == mask) masked.setPixel(x, y, 0);
        }
    }
    p.drawImage(QPointF(r.center().x() + 1 - masked.width() / 2, r.center().y() + 1 - masked.height() / 2),
                masked);
}

class ToolbarView : public QWidget {
public:
    ToolbarView(QWidget* parent, Target target) : QWidget(parent), target_(std::move(target)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        auto* b = dynamic_cast<bar::ActiveBar*>(Resolve(target_));
        if (!b) return;
        QPainter p(this);
        p.fillRect(rect(), ToQColor(forms::vbButtonFace));
        const bar::Tool* active = b->HasFocus() ? b->ActiveTool() : nullptr;
        for (const ToolPlace& place : PlaceTools(*b)) {
            const bar::Tool& t = *place.tool;
            const QRect r = place.rect;
            if (t.type == bar::kToolCombo) {
                p.setFont(ToQFont(b->Font2));
                p.fillRect(r, t.Enabled ? Qt::white : ToQColor(forms::vbButtonFace));
                p.setPen(ToQColor(forms::vbButtonShadow));
                p.drawRect(r.adjusted(0, 0, -1, -1));
                p.drawText(QRect(r.right() - kComboArrow, r.top(), kComboArrow, r.height()), Qt::AlignCenter,
                           QStringLiteral("\u25BE"));
                // The text of the box with the focus shows its selection highlighted.
                const QRect room = ComboTextRoom(r);
                const bool selected = &t == active && t.selected && !t.Text.empty();
                if (selected) {
                    const QRect words = p.fontMetrics().boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter,
                                                                     ToQString(t.Text));
                    p.fillRect(words.intersected(room), ToQColor(forms::vbHighlight));
                }
                p.setPen(selected ? ToQColor(forms::vbHighlightText)
                                  : (t.Enabled ? Qt::black : ToQColor(forms::vbGrayText)));
                p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, ToQString(t.Text));
                if (&t == active) {
                    PaintFocusMark(p, r.adjusted(1, 1, -2, -2));
                }
                continue;
            }
            if (t.Checked) {
                p.fillRect(r, QColor(224, 224, 224));
                p.setPen(ToQColor(forms::vbButtonShadow));
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
            const QRect face = t.subBand.empty() ? r : r.adjusted(0, 0, -kDropWidth, 0);
            if (!t.subBand.empty()) {
                p.setPen(t.Enabled ? Qt::black : ToQColor(forms::vbGrayText));
                p.drawText(QRect(face.right() + 1, r.top(), kDropWidth, r.height()), Qt::AlignCenter,
                           QStringLiteral("\u25BE"));
            }
            if (!t.picture.Empty()) {
                PaintToolPicture(p, t, face);
            } else {
                // A tool without a picture: its name, shortened to what fits.
                p.setFont(ToQFont(forms::Font("Arial", 6.75f)));
                p.setPen(t.Enabled ? Qt::black : ToQColor(forms::vbGrayText));
                p.drawText(face, Qt::AlignCenter, ToQString(t.name.substr(0, 4)));
            }
        }
    }

private:
    Target target_;
};

void PickEntry(QWidget* view, const Target& target, const bar::Tool& tool, QRect under) {
    // The tool's entries as they were when the list came up.
    const std::string name = tool.name;
    const std::vector<std::string> list = tool.list;
    QStringList entries;
    for (const std::string& entry : list) entries << ToQString(entry);
    const int index = DropDownList(view, under, entries, entries.indexOf(ToQString(tool.Text)));
    if (index < 0) return;
    const std::string entry = list.at(static_cast<std::size_t>(index));
    PostInput(target, [name, entry](forms::Control* c, forms::Form&) {
        if (auto* b = dynamic_cast<bar::ActiveBar*>(c)) b->UserPickEntry(name, entry);
    });
}

// The pop-up band a tool opens, under the tool: its tools with their pictures and captions (their
// names when they have none), the checked one marked; the one chosen is clicked.
void ShowPopupBand(QWidget* view, const Target& target, const bar::ActiveBar& b, const std::string& name,
                   QRect under) {
    QMenu menu(view);
    menu.setFont(DialogFont());
    for (const bar::Band& band : b.AllBands()) {
        if (!band.popup || band.name != name) continue;
        for (const bar::Tool& t : band.tools) {
            if (!t.Visible) continue;
            QAction* a = menu.addAction(ToQString(t.Caption.empty() ? t.name : t.Caption));
            a->setData(ToQString(t.name));
            a->setEnabled(t.Enabled);
            a->setCheckable(true);
            a->setChecked(t.Checked);
            if (!t.picture.Empty()) {
                QImage icon(16, 16, QImage::Format_ARGB32);
                icon.fill(Qt::transparent);
                QPainter p(&icon);
                PaintToolPicture(p, t, QRect(-3, -3, 22, 22));
                a->setIcon(QIcon(QPixmap::fromImage(icon)));
            }
        }
    }
    if (menu.isEmpty()) return;
    QAction* chosen = menu.exec(view->mapToGlobal(under.bottomLeft()));
    if (!chosen) return;
    const std::string tool = chosen->data().toString().toStdString();
    PostInput(target, [tool](forms::Control* c, forms::Form&) {
        if (auto* b = dynamic_cast<bar::ActiveBar*>(c)) b->UserClickTool(tool);
    });
}

}  // namespace

QWidget* MakeKitView(forms::Control& control, QWidget* parent) {
    if (dynamic_cast<ter::TerControl*>(&control)) return new EditorView(parent, TargetOf(control));
    if (dynamic_cast<bar::ActiveBar*>(&control)) return new ToolbarView(parent, TargetOf(control));
    return nullptr;
}

bool UpdateKitView(QWidget* view, forms::Control& control) {
    if (!dynamic_cast<EditorView*>(view) && !dynamic_cast<ToolbarView*>(view)) return false;
    view->update();
    return true;
}

std::vector<ShownTool> ShownTools(const forms::Control& toolbar) {
    std::vector<ShownTool> out;
    const auto* b = dynamic_cast<const bar::ActiveBar*>(&toolbar);
    if (!b) return out;
    for (const ToolPlace& place : PlaceTools(*b)) {
        const bool combo = place.tool->type == bar::kToolCombo;
        out.push_back(ShownTool{place.tool->name, place.rect, combo ? ComboTextRoom(place.rect) : QRect(),
                                ToQFont(b->Font2), combo ? ToQString(place.tool->Text) : QString()});
    }
    return out;
}

bool KitClick(QWidget* view, const Target& target, QPointF point, int button) {
    if (dynamic_cast<EditorView*>(view)) {
        auto* c = Resolve(target);
        if (!c) return true;
        float x = 0, y = 0;
        ToScale(*c, point - QPointF(ter::kWindowBorder, ter::kWindowBorder), x, y);
        PostInput(target, [x, y, button](forms::Control* c, forms::Form&) {
            if (button == forms::vbRightButton) {
                forms::UserRightClick(*c, x, y);
            } else {
                forms::UserClick(*c, x, y);
            }
        });
        return true;
    }
    if (!dynamic_cast<ToolbarView*>(view)) return false;
    auto* b = dynamic_cast<bar::ActiveBar*>(Resolve(target));
    if (!b) return true;
    if (button == forms::vbRightButton) {
        PostInput(target, [](forms::Control* c, forms::Form&) { forms::UserRightClick(*c); });
        return true;
    }
    for (const ToolPlace& place : PlaceTools(*b)) {
        if (!place.rect.contains(point.toPoint())) continue;
        const std::string name = place.tool->name;
        if (!place.tool->Enabled) return true;
        if (place.tool->type == bar::kToolCombo) {
            PostInput(target, [name](forms::Control* c, forms::Form&) {
                if (auto* b = dynamic_cast<bar::ActiveBar*>(c)) b->UserClickCombo(name);
            });
            if (point.x() >= place.rect.right() - kComboArrow)
                PickEntry(view, target, *place.tool, place.rect);
        } else if (!place.tool->subBand.empty() && point.x() >= place.rect.right() - kDropWidth) {
            ShowPopupBand(view, target, *b, place.tool->subBand, place.rect);
        } else {
            PostInput(target, [name](forms::Control* c, forms::Form&) {
                if (auto* b = dynamic_cast<bar::ActiveBar*>(c)) b->UserClickTool(name);
            });
        }
        return true;
    }
    return true;
}

}  // namespace present
