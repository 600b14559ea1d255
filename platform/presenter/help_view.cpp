// The help viewer's window and pop-ups. The window shows the topic of the open help window
// (sys::ShownHelpTopic): its title in bold, its paragraphs, a list's items as bullets, on the
// right of the screen; a topic asked for in the help window "W95TOP" stays on top of the other
// windows, except while a dialog is up (a form shown modally, or a message box, file dialog or
// the word processor's dialog asking the person): the dialog then stands above the help window.
// Its close box closes help (the viewer's window goes). A pop-up shows its topic in a small box
// at the pointer, until it is clicked or after a while.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "platform/forms/form.h"
#include "platform/presenter/internal.h"
#include "platform/presenter/presenter.h"
#include "platform/system/helpviewer.h"
#include "platform/system/windows.h"

namespace present {
namespace {

constexpr int kHelpWidth = 380;
constexpr int kHelpHeight = 540;
constexpr int kPopupMs = 10000;

QString Escaped(const std::string& ansi) { return ToQString(ansi).toHtmlEscaped(); }

// A topic as rich text: the title, then paragraphs, runs of "- " items as one list.
QString TopicHtml(const sys::HelpTopic& topic) {
    QString html = "<h3>" + Escaped(topic.title) + "</h3>";
    bool inList = false;
    for (const std::string& paragraph : topic.paragraphs) {
        const bool item = paragraph.rfind("- ", 0) == 0;
        if (item != inList) html += item ? "<ul>" : "</ul>";
        inList = item;
        html += item ? "<li>" + Escaped(paragraph.substr(2)) + "</li>" : "<p>" + Escaped(paragraph) + "</p>";
    }
    if (inList) html += "</ul>";
    return html;
}

class HelpWindowView : public QWidget {
public:
    HelpWindowView() {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        text_ = new QTextBrowser(this);
        text_->setOpenLinks(false);
        layout->addWidget(text_);
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        setGeometry(screen.right() - kHelpWidth - 16, screen.top() + 40, kHelpWidth,
                    std::min(kHelpHeight, screen.height() - 80));
    }

    // Returns whether the window was shown anew (and so came to the front).
    bool Show(const QString& title, const sys::HelpTopic& topic, bool onTop) {
        if (windowTitle() != title) setWindowTitle(title);
        const QString html = TopicHtml(topic);
        if (html != html_) {
            html_ = html;
            text_->setHtml(html);
        }
        if (onTop != ((windowFlags() & Qt::WindowStaysOnTopHint) != 0)) {
            setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
            shown_ = false;
        }
        if (shown_) return false;
        show();
        raise();
        shown_ = true;
        return true;
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        RunWordWork([] {
            if (const sys::HWND help = sys::HelpWindow()) sys::DestroyWindow(help);
        });
    }

private:
    QTextBrowser* text_ = nullptr;
    QString html_;
    bool shown_ = false;
};

class PopupView : public QLabel {
public:
    explicit PopupView(const sys::HelpTopic& topic) : QLabel(nullptr, Qt::ToolTip) {
        setText(TopicHtml(topic));
        setWordWrap(true);
        setMargin(8);
        setFixedWidth(320);
        setStyleSheet("background: #ffffe1; border: 1px solid black;");
        adjustSize();
        move(QCursor::pos() + QPoint(8, 8));
        QTimer::singleShot(kPopupMs, this, [this] { hide(); });
    }

protected:
    void mousePressEvent(QMouseEvent*) override { hide(); }
};

std::unique_ptr<HelpWindowView> g_help;
std::unique_ptr<PopupView> g_popup;
std::size_t g_popupsSeen = 0;
int g_dialogsAsking = 0;  // dialogs asking the person now (WindowsBehindDialog)

}  // namespace

void HelpBehindDialog(bool asking) {
    g_dialogsAsking += asking ? 1 : -1;
    SyncHelpWindow();
}

void SyncHelpWindow() {
    const std::vector<sys::HelpTopic>& popups = sys::HelpPopups();
    if (popups.size() < g_popupsSeen) g_popupsSeen = 0;
    if (popups.size() > g_popupsSeen) {
        g_popupsSeen = popups.size();
        g_popup = std::make_unique<PopupView>(popups.back());
        g_popup->show();
    }
    const sys::HelpTopic* topic = sys::ShownHelpTopic();
    if (!topic) {
        g_help.reset();
        return;
    }
    if (!g_help) g_help = std::make_unique<HelpWindowView>();
    const forms::Form* modal = forms::ModalForm();
    const bool dialogUp = g_dialogsAsking > 0 || modal != nullptr;
    const bool cameForward = g_help->Show(ToQString(sys::GetWindowText(sys::HelpWindow())), *topic,
                                          sys::ShownHelpWindowName() == "W95TOP" && !dialogUp);
    // A dialog shown before stays above the help window that came up after it.
    if (cameForward && modal) {
        if (QWidget* dialog = WindowOf(*modal)) dialog->raise();
    }
}

void DropHelpWindow() {
    g_help.reset();
    g_popup.reset();
    g_popupsSeen = sys::HelpPopups().size();
}

QWidget* HelpView() { return g_help.get(); }

}  // namespace present
