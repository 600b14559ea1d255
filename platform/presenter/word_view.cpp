// The word processor stand-in's main window and its print preview. The main window: its title and its active
// document, the document's RTF read into an editor model and drawn as the editor's window draws its text (a
// simple view: the text, its fonts, alignment and tables, not pages).
#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "platform/editor/editor.h"
#include "platform/presenter/internal.h"
#include "platform/presenter/presenter.h"
#include "platform/system/windows.h"
#include "platform/word/control.h"

namespace present {
namespace {

class WordView : public QWidget {
public:
    WordView() { resize(800, 600); }

    // Shows the document; its RTF is read again only when it changed.
    void Show(const std::string& name, const std::string& rtf) {
        if (rtf == rtf_ && name == name_) return;
        name_ = name;
        rtf_ = rtf;
        kit_ = std::make_unique<ter::Editor>();
        if (!ter::ReadRtf(rtf, kit_->doc)) kit_->doc.Clear();
        update();
    }
    const ter::Editor* Kit() const { return kit_.get(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (!kit_) return;
        // The text on a white sheet, set in by the margins as on paper.
        const int left = kit_->margins.left / 15, top = kit_->margins.top / 15;
        const QRect sheet(8, 8, width() - 16, height() - 8);
        p.fillRect(sheet, Qt::white);
        p.save();
        p.translate(sheet.left() + left, sheet.top() + top);
        PaintEditor(p, *kit_, false, QRect(0, 0, sheet.width() - 2 * left, sheet.height() - top));
        p.restore();
    }

private:
    std::string name_, rtf_;
    std::unique_ptr<ter::Editor> kit_;
};

std::unique_ptr<WordView> g_word;

// The print preview: the document's pages as LibreOffice renders them (RTF to PDF, then each
// page to a picture by pdftoppm), made beside the program's loop by Qt's processes; until
// they are there, or without LibreOffice, the window says so.
class PreviewView : public QWidget {
public:
    explicit PreviewView(const std::string& rtf) {
        resize(800, 600);
        setWindowTitle(QStringLiteral("Print Preview"));
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (soffice.isEmpty() || pdftoppm.isEmpty() || !dir_.isValid()) {
            status_ = QStringLiteral("The pages need LibreOffice (soffice) and pdftoppm.");
            return;
        }
        QFile file(dir_.filePath(QStringLiteral("preview.rtf")));
        if (!file.open(QIODevice::WriteOnly) || file.write(rtf.data(), static_cast<qint64>(rtf.size())) < 0) {
            status_ = QStringLiteral("The document could not be written for its pages.");
            return;
        }
        file.close();
        status_ = QStringLiteral("Making the pages...");
        auto* convert = new QProcess(this);
        convert->setWorkingDirectory(dir_.path());
        QObject::connect(
            convert, &QProcess::finished, this, [this, pdftoppm](int code, QProcess::ExitStatus) {
                if (code != 0 || !QFile::exists(dir_.filePath(QStringLiteral("preview.pdf")))) {
                    Fail();
                    return;
                }
                auto* pages = new QProcess(this);
                pages->setWorkingDirectory(dir_.path());
                QObject::connect(pages, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
                    if (code != 0) {
                        Fail();
                        return;
                    }
                    const QStringList names =
                        QDir(dir_.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
                    for (const QString& name : names) pages_.push_back(QImage(dir_.filePath(name)));
                    status_ = pages_.empty() ? QStringLiteral("The document has no pages.") : QString();
                    update();
                });
                pages->start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("48"),
                                        QStringLiteral("preview.pdf"), QStringLiteral("page")});
            });
        convert->start(
            soffice,
            {QStringLiteral("-env:UserInstallation=file://") + dir_.filePath(QStringLiteral("profile")),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
             QStringLiteral("--outdir"), dir_.path(), QStringLiteral("preview.rtf")});
    }

    ~PreviewView() override {
        // A preview closed before its pages were made: LibreOffice stops.
        for (QProcess* process : findChildren<QProcess*>()) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    // The pages once made (empty until then).
    const std::vector<QImage>& Pages() const { return pages_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (!status_.isEmpty()) {
            p.setPen(Qt::white);
            p.drawText(rect(), Qt::AlignCenter, status_);
        }
        int x = 16;
        for (const QImage& page : pages_) {
            p.drawImage(QPoint(x, 16), page);
            x += page.width() + 16;
        }
    }

private:
    void Fail() {
        status_ = QStringLiteral("LibreOffice could not render the document.");
        update();
    }

    QTemporaryDir dir_;
    QString status_;
    std::vector<QImage> pages_;
};

std::unique_ptr<PreviewView> g_preview;

void SyncPreview() {
    std::string name, rtf;
    if (word::PreviewWindow() == 0 || !word::ShownDocument(name, rtf)) {
        g_preview.reset();
        return;
    }
    if (g_preview) return;
    g_preview = std::make_unique<PreviewView>(rtf);
    g_preview->show();
}

}  // namespace

void SyncWordWindow() {
    SyncPreview();
    const sys::HWND main = word::WordMainWindow();
    std::string name, rtf;
    if (main == 0 || !sys::GetWindowInfo(main).visible || !word::ShownDocument(name, rtf)) {
        DropWordWindow();
        return;
    }
    if (!g_word) g_word = std::make_unique<WordView>();
    const QString title = ToQString(sys::GetWindowInfo(main).title);
    if (g_word->windowTitle() != title) g_word->setWindowTitle(title);
    g_word->Show(name, rtf);
    if (!g_word->isVisible()) g_word->show();
}

void DropWordWindow() {
    g_word.reset();
    g_preview.reset();
}

QWidget* WordWindow() { return g_word.get(); }

QWidget* PreviewWindow() { return g_preview.get(); }

int PreviewPageCount() { return g_preview ? static_cast<int>(g_preview->Pages().size()) : 0; }

}  // namespace present
