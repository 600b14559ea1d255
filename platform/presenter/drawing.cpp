// Painting what the model holds: colours, texts, fonts, display lists and pictures.
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPen>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/presenter/internal.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"

namespace present {

QColor ToQColor(forms::Color color) {
    const forms::Color rgb = forms::ResolveColor(color);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

QString ToQString(const std::string& ansi) { return QString::fromStdString(rt::ToUtf8(ansi)); }

namespace {

// The toolkit measures every face by one table of widths close to Arial's (forms/metrics.h), and
// fits buttons and captions to that measure. The faces of the other platform are seldom here, and
// the face that stands in for a missing one may be wider: such a face gives way to the
// Arial-metric face, so that what the toolkit measured fits when drawn.
QString DisplayFamily(const std::string& face) {
    static std::map<std::string, QString> chosen;
    if (auto it = chosen.find(face); it != chosen.end()) return it->second;
    static const std::string sample = "Product name: Other Products... 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const forms::Font measure(face, 75);  // 100 pixels high
    QFont probe(ToQString(face));
    probe.setStyleHint(QFont::SansSerif);
    probe.setPixelSize(measure.PixelHeight());
    const double drawn = QFontMetricsF(probe).horizontalAdvance(ToQString(sample));
    const double measured = forms::TextWidthTwips(measure, sample) / kTwips;
    const QString family = drawn <= measured * 1.02 ? ToQString(face) : QStringLiteral("Arial");
    chosen.emplace(face, family);
    return family;
}

}  // namespace

QFont ToQFont(const forms::Font& font) {
    QFont f(DisplayFamily(font.Name()));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(std::max(1, font.PixelHeight()));
    f.setBold(font.Bold());
    f.setItalic(font.Italic());
    f.setUnderline(font.Underline());
    f.setStrikeOut(font.Strikethrough());
    return f;
}

std::string WithoutMnemonics(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        } else if (caption[i] == '&') {
            continue;
        }
        out += caption[i];
    }
    return out;
}

namespace {

QPainter::CompositionMode ModeOf(int drawMode) {
    switch (drawMode) {
        case forms::vbXorPen:
            return QPainter::RasterOp_SourceXorDestination;
        case forms::vbInvert:
            return QPainter::RasterOp_NotDestination;
        case forms::vbNotXorPen:
            return QPainter::RasterOp_NotSourceXorDestination;
        case forms::vbMaskPen:
            return QPainter::RasterOp_SourceAndDestination;
        case forms::vbMergePen:
            return QPainter::RasterOp_SourceOrDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

QRectF Normalised(const forms::DrawOp& op) {
    return QRectF(QPointF(op.x1 / kTwips, op.y1 / kTwips), QPointF(op.x2 / kTwips, op.y2 / kTwips))
        .normalized();
}

}  // namespace

void PaintDisplayList(QPainter& p, const std::vector<forms::DrawOp>& ops) {
    p.save();
    for (const forms::DrawOp& op : ops) {
        if (op.drawMode == forms::vbNop) continue;
        p.setCompositionMode(ModeOf(op.drawMode));
        QColor pen = ToQColor(op.color);
        if (op.drawMode == forms::vbBlackness) pen = Qt::black;
        if (op.drawMode == forms::vbWhiteness) pen = Qt::white;
        p.setPen(QPen(pen, std::max(1, op.drawWidth)));
        p.setBrush(Qt::NoBrush);
        switch (op.kind) {
            case forms::DrawKind::Line:
                p.drawLine(QPointF(op.x1 / kTwips, op.y1 / kTwips), QPointF(op.x2 / kTwips, op.y2 / kTwips));
                break;
            case forms::DrawKind::Box: {
                const QRectF r = Normalised(op);
                if (op.filled) p.fillRect(r, ToQColor(op.fillColor));
                p.drawRect(r);
                break;
            }
            case forms::DrawKind::FilledBox:
                p.fillRect(Normalised(op).adjusted(0, 0, 1, 1), pen);
                break;
            case forms::DrawKind::Pixel:
                p.drawPoint(QPointF(op.x1 / kTwips, op.y1 / kTwips));
                break;
            case forms::DrawKind::Circle:
                p.drawEllipse(QPointF(op.x1 / kTwips, op.y1 / kTwips), op.radius / kTwips,
                              op.radius / kTwips);
                break;
            case forms::DrawKind::Text:
                p.setFont(ToQFont(op.font));
                p.drawText(QRectF(op.x1 / kTwips, op.y1 / kTwips, 10000, 10000), Qt::AlignLeft | Qt::AlignTop,
                           ToQString(op.text));
                break;
            case forms::DrawKind::Picture:
                PaintPicture(p, op.picture, Normalised(op));
                break;
        }
    }
    p.restore();
}

namespace {

QImage SurfaceImage(const gdi::Surface& s) {
    QImage image(s.Width(), s.Height(), QImage::Format_RGB32);
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            const gdi::COLORREF c = s.At(x, y);
            image.setPixel(x, y,
                           qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                static_cast<int>((c >> 16) & 0xFF)));
        }
    }
    return image;
}

}  // namespace

QImage MetafileImage(const std::string& bytes, QSize largest) {
    const gdi::HENHMETAFILE metafile = gdi::SetEnhMetaFileBits(bytes);
    gdi::RECT bounds;
    QImage image;
    if (metafile != 0 && gdi::GetEnhMetaFileBounds(metafile, bounds) && bounds.right >= 0 &&
        bounds.bottom >= 0) {
        // What the picture declares, but never more than it is shown at: the drawing shrinks.
        const int width =
            static_cast<int>(std::min<long long>(bounds.right + 1LL, std::max(1, largest.width())));
        const int height =
            static_cast<int>(std::min<long long>(bounds.bottom + 1LL, std::max(1, largest.height())));
        auto surface = std::make_shared<gdi::Surface>(width, height);
        const gdi::HDC dc = gdi::CreateSurfaceDC(surface);
        gdi::PlayEnhMetaFileFitted(dc, metafile, gdi::RECT{0, 0, width, height});
        gdi::DeleteDC(dc);
        image = SurfaceImage(*surface);
    }
    gdi::DeleteEnhMetaFile(metafile);
    return image;
}

QImage PictureImage(const forms::Picture& picture) {
    // A picture that carries its pixels (a design's or a drawing's): they are its own, so they
    // are not kept by name.
    if (picture.pixels) return SurfaceImage(*picture.pixels);
    static std::map<std::string, QImage> cache;
    auto it = cache.find(picture.source);
    if (it != cache.end()) return it->second;
    QImage image;
    if (picture.source.find('\\') != std::string::npos) {
        try {
            const std::string host = sys::ResolvePath(picture.source);
            if (QFileInfo(QString::fromStdString(host)).isFile()) image.load(QString::fromStdString(host));
        } catch (const rt::RtError&) {
            // A path the machine cannot resolve shows as the placeholder.
        }
    }
    cache[picture.source] = image;
    return image;
}

void PaintPicture(QPainter& p, const forms::Picture& picture, const QRectF& where) {
    const QImage image = PictureImage(picture);
    if (!image.isNull()) {
        p.drawImage(where, image);
        return;
    }
    // The pixels are not at hand (a picture of the design): a plain frame of its size.
    p.save();
    p.setPen(QColor(128, 128, 128));
    p.setBrush(QColor(224, 224, 224));
    p.drawRect(where.adjusted(0, 0, -1, -1));
    p.restore();
}

}  // namespace present
