// The word processor stand-in's main window and its print preview. The main window: the title of
// the active document's window and the document itself, its RTF read into the simple view of
// word_document.h and drawn on its sheets (text, fonts, alignment, tables as grids of cells,
// fields), scrolled in the window. It follows the active document: a new document, a merge's
// result, text typed into it. Its close box closes the word processor, unless it is locked. The
// preview's close box ends the preview, as the program's box about it does with Close Preview.
#include <unistd.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/presenter/internal.h"
#include "platform/presenter/presenter.h"
#include "platform/presenter/word_document.h"
#include "platform/system/windows.h"
#include "platform/word/control.h"

namespace present {
namespace {

const QColor kWorkspace(128, 128, 128);

// The sheets of a document, painted on the window's grey.
class SheetsView : public QWidget {
public:
    explicit SheetsView(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetSheets(DocumentSheets sheets) {
        sheets_ = std::move(sheets);
        resize(sheets_.Size());
        update();
    }
    const DocumentSheets& Sheets() const { return sheets_; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.fillRect(rect(), kWorkspace);
        p.setClipRect(event->rect());
        sheets_.Paint(p);
    }

private:
    DocumentSheets sheets_;
};

// The word processor's main window. While a page of the program is up it is locked (its window
// disabled): its close box does nothing then, and bringing it to the front makes the window it
// shows (the active document's own, else the main window) the foreground window of the machine,
// which the program's watch answers by bringing its page back. Unlocked, its close box closes the word
// processor as it does: asking to save each changed document.
class WordView : public QScrollArea {
public:
    WordView() {
        resize(860, 600);
        setBackgroundRole(QPalette::Dark);
        setWidget(sheets_ = new SheetsView);
    }

    void SetWindow(sys::HWND window) { window_ = window; }

    // Shows the document; its RTF is read again only when it changed.
    void Show(const std::string& name, const std::string& rtf) {
        if (rtf == rtf_ && name == name_) return;
        name_ = name;
        rtf_ = rtf;
        sheets_->SetSheets(DocumentSheets(ReadSimpleDocument(rtf), 1.0, 8));
    }
    const DocumentSheets& Sheets() const { return sheets_->Sheets(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (!isEnabled()) {
            BringToFront();
            return;
        }
        RunWordWork([] { word::CloseAskingToSave(); });
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled()) BringToFront();
        QScrollArea::changeEvent(event);
    }

private:
    void BringToFront() {
        const sys::HWND window = window_;
        RunWordWork([window] {
            if (sys::IsWindow(window)) sys::SetForegroundWindow(window);
        });
    }

    std::string name_, rtf_;
    SheetsView* sheets_ = nullptr;
    sys::HWND window_ = 0;
};

std::unique_ptr<WordView> g_word;

// The preview's processes each lead a process group of their own: LibreOffice's launcher
// starts the office suite as its child and, killed, leaves it running on its own, still writing
// the PDF and its profile.
void StartInOwnGroup(QProcess* process, const QString& program, const QStringList& arguments) {
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->start(program, arguments);
}

// Stops a process started by StartInOwnGroup with all it started, and waits (a little) until
// none of them is left.
void StopGroup(QProcess* process) {
    const qint64 group = process->processId();
    if (group <= 0) return;
    ::kill(static_cast<pid_t>(-group), SIGKILL);
    process->waitForFinished(5000);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (::kill(static_cast<pid_t>(-group), 0) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Removes a host folder with all it holds, also what its owner may not write (a folder without
// write permission keeps its files otherwise); true when it is gone.
bool RemoveTree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(root, ec);
    return !fs::exists(root, ec) && !ec;
}

// Work folders that could not be removed when they were done with: tried again when the
// window stops and when the process ends.
std::vector<std::filesystem::path>& LeftFolders() {
    static std::vector<std::filesystem::path> left;
    return left;
}

void RemoveLeftFolders() {
    std::erase_if(LeftFolders(), [](const std::filesystem::path& folder) { return RemoveTree(folder); });
}

// The preview's work folder, keltowiz-XXXXXX in the host's temporary folder: the document,
// LibreOffice's private profile, the PDF and the pages' pictures. Remove takes it with all it
// holds; what cannot go yet is left to RemoveLeftFolders.
class WorkFolder {
public:
    WorkFolder() : dir_(QDir::tempPath() + QStringLiteral("/keltowiz-XXXXXX")) { dir_.setAutoRemove(false); }
    ~WorkFolder() { Remove(); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    void Remove() {
        if (!dir_.isValid() || removed_) return;
        removed_ = true;
        const std::filesystem::path folder = dir_.path().toStdString();
        if (RemoveTree(folder)) return;
        // The list is made before the exit handler is registered, so that it outlives the handler.
        LeftFolders().push_back(folder);
        static const bool atEnd = std::atexit(RemoveLeftFolders) == 0;
        (void)atEnd;
    }

private:
    QTemporaryDir dir_;
    bool removed_ = false;
};

// The answer that closing the preview's window gives while the program's box about it asks.
std::function<void()> g_closePreview;

// The print preview: the document's pages as LibreOffice renders them (RTF to PDF in a private
// profile, then each page to a picture by pdftoppm), made beside the program's loop by Qt's
// processes in a work folder that goes once the pictures are read in, or with the preview when it
// closes before (its processes stopped first). Until the pages are there, and without
// LibreOffice, it shows the simple view's sheets at the same scale, with a line saying why.
class PreviewView : public QWidget {
public:
    explicit PreviewView(const std::string& rtf) : simple_(ReadSimpleDocument(rtf), 0.5, 16) {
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
                    dir_.Remove();
                    status_ = pages_.empty() ? QStringLiteral("The document has no pages.") : QString();
                    update();
                });
                StartInOwnGroup(pages, pdftoppm,
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("48"),
                                 QStringLiteral("preview.pdf"), QStringLiteral("page")});
            });
        StartInOwnGroup(
            convert, soffice,
            {QStringLiteral("-env:UserInstallation=file://") + dir_.filePath(QStringLiteral("profile")),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
             QStringLiteral("--outdir"), dir_.path(), QStringLiteral("preview.rtf")});
    }

    ~PreviewView() override {
        // A preview closed before its pages were made: LibreOffice stops, then its folder goes.
        for (QProcess* process : findChildren<QProcess*>()) {
            QObject::disconnect(process, nullptr, this, nullptr);
            StopGroup(process);
        }
        dir_.Remove();
    }

    // The pages once made (empty until then).
    const std::vector<QImage>& Pages() const { return pages_; }

protected:
    // Closed by the person, the preview ends as by Close Preview; the window goes with it.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (g_closePreview) {
            g_closePreview();
            return;
        }
        RunWordWork([] { word::EndPrintPreview(); });
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kWorkspace);
        if (pages_.empty()) simple_.Paint(p);
        if (!status_.isEmpty()) {
            const QRect strip(0, height() - 24, width(), 24);
            p.fillRect(strip, kWorkspace);
            p.setPen(Qt::white);
            p.drawText(strip, Qt::AlignCenter, status_);
        }
        int x = 16;
        for (const QImage& page : pages_) {
            p.drawImage(QPoint(x, 16), page);
            x += page.width() + 16;
        }
    }

private:
    void Fail() {
        dir_.Remove();
        status_ = QStringLiteral("LibreOffice could not render the document.");
        update();
    }

    DocumentSheets simple_;
    WorkFolder dir_;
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
    if (!g_preview) {
        g_preview = std::make_unique<PreviewView>(rtf);
        g_preview->show();
    }
    const QString title = ToQString(sys::GetWindowInfo(word::PreviewWindow()).title);
    if (!title.isEmpty() && g_preview->windowTitle() != title) g_preview->setWindowTitle(title);
}

// The preview's window left out of the box's modality (or back in, box nullptr): Qt blocks
// every window but a modal one and its transients, so while the box asks the preview is its
// transient. Qt alone knows of the link; the window manager stacks the two as before.
void SetPreviewOwner(QWidget* box) {
    if (!g_preview) return;
    if (box) box->winId();
    g_preview->winId();
    if (QWindow* preview = g_preview->windowHandle())
        preview->setTransientParent(box ? box->windowHandle() : nullptr);
}

}  // namespace

PreviewBox::PreviewBox(QWidget* box, std::function<void()> closePreview) {
    g_closePreview = std::move(closePreview);
    SetPreviewOwner(box);
}

PreviewBox::~PreviewBox() {
    g_closePreview = nullptr;
    SetPreviewOwner(nullptr);
}

void SyncWordWindow() {
    SyncPreview();
    std::string name, rtf;
    if (word::WordMainWindow() == 0 || !word::ShownDocument(name, rtf)) {
        DropWordWindow();
        return;
    }
    // The active document's own window, or the main window that all documents share.
    sys::HWND shown = word::DocumentWindow(name);
    if (shown == 0 || !sys::IsWindow(shown)) shown = word::WordMainWindow();
    if (!sys::GetWindowInfo(shown).visible) {
        g_word.reset();
        return;
    }
    if (!g_word) g_word = std::make_unique<WordView>();
    const QString title = ToQString(sys::GetWindowInfo(shown).title);
    if (g_word->windowTitle() != title) g_word->setWindowTitle(title);
    // Locked while the program keeps it behind its page: the main window (or the shown one)
    // disabled.
    const sys::HWND main = word::WordMainWindow();
    g_word->setEnabled(sys::IsWindowEnabled(shown) && (main == 0 || sys::IsWindowEnabled(main)));
    // A person who clicks the window brings forward the window it shows (the document's own),
    // which the program watches while its page is up.
    g_word->SetWindow(shown);
    g_word->Show(name, rtf);
    if (!g_word->isVisible()) g_word->show();
}

void DropWordWindow() {
    g_word.reset();
    g_preview.reset();
    RemoveLeftFolders();
}

QWidget* WordWindow() { return g_word.get(); }

QWidget* PreviewWindow() { return g_preview.get(); }

const DocumentSheets* WordSheets() { return g_word ? &g_word->Sheets() : nullptr; }

int PreviewPageCount() { return g_preview ? static_cast<int>(g_preview->Pages().size()) : 0; }

}  // namespace present
