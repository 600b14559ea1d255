// The word processor stand-in's main window: its title and its active document, the
// document's RTF read into an editor model and drawn as the editor's window draws its text
// (a simple view: the text, its fonts, alignment and tables, not pages).
#include <QPaintEvent>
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

}  // namespace

void SyncWordWindow() {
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

void DropWordWindow() { g_word.reset(); }

QWidget* WordWindow() { return g_word.get(); }

}  // namespace present
