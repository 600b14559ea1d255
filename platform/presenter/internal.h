// Shared between the presenter's source files; not for callers.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/drawing.h"
#include "platform/forms/form.h"
#include "platform/forms/metrics.h"
#include "platform/forms/picture.h"
#include "platform/operator/operator.h"

class QKeyEvent;

namespace ter {
class Editor;
}

namespace present {

class DocumentSheets;
constexpr double kTwips = forms::kTwipsPerPixel;

// A control named the way the toolkit finds it again, so that a view never keeps a pointer
// that the model may have destroyed: the form (compared with the loaded forms, never followed
// unchecked), the control's name and index; an empty name is the form itself.
struct Target {
    const forms::Form* form = nullptr;
    std::string name;
    int index = -1;
};
Target TargetOf(const forms::Control& control);
// The loaded form, or nullptr when it is gone or unloaded.
forms::Form* ResolveForm(const Target& t);
// The control, or nullptr when it (or its form) is gone.
forms::Control* Resolve(const Target& t);

// Posts a person's action on a target into the toolkit's event loop. At its turn it runs only
// when the form is still loaded; an action a person could not have done there (the toolkit's
// reachability checks) is dropped without recording a failure. While a session script runs
// (a watched replay) the person's input is dropped.
void PostInput(const Target& target, std::function<void(forms::Control*, forms::Form&)> action);
// The keys of a key event in the toolkit's key notation (forms/keyboard.h), its characters in
// UTF-8 (the code page of the control that takes them is known at its turn); "" for a key that
// types nothing on its own (Shift, Ctrl, Alt).
std::string KeyNotation(const QKeyEvent& e);
// A point of a control's widget (pixels) in the control's scale (twips, or a picture box's
// scale).
void ToScale(const forms::Control& c, QPointF p, float& x, float& y);

// Values of the model as Qt's.
QColor ToQColor(forms::Color color);
QString ToQString(const std::string& ansi);
QFont ToQFont(const forms::Font& font);
// A caption without its accelerator marks ("&&" stays one "&").
std::string WithoutMnemonics(const std::string& caption);

// The look the program's dialogs (message boxes, file dialogs, the word processor's dialogs)
// share with its forms: the font of the form in front (the toolkit's default without one),
// push buttons without icons, and the frame of a fixed dialog: a title and a close box, no
// minimise or maximise boxes (presenter.cpp).
QFont DialogFont();
void GiveDialogLook(QWidget* dialog);

// While a dialog asks the person (a message box, a file dialog, the word processor's
// dialogs), the windows of the program's forms behind it are disabled and show it, as the
// platform disables a dialog's owner, and the help window stays below it; afterwards they
// follow the model again (presenter.cpp).
class WindowsBehindDialog {
public:
    WindowsBehindDialog();
    ~WindowsBehindDialog();
    WindowsBehindDialog(const WindowsBehindDialog&) = delete;
    WindowsBehindDialog& operator=(const WindowsBehindDialog&) = delete;
};

// The focus mark of a control: a dotted frame on r's edge (presenter.cpp).
void PaintFocusMark(QPainter& p, const QRect& r);

// Painting what the model holds (drawing.cpp).
// A display list, its twips mapped to pixels, onto a painter at the surface's client origin.
void PaintDisplayList(QPainter& p, const std::vector<forms::DrawOp>& ops);
// The pixels of a picture: its own when it carries them, its file when it names a readable
// bitmap or icon of the machine, else a plain placeholder of its size.
QImage PictureImage(const forms::Picture& picture);
// The drawing of an enhanced metafile's bytes (gdi/metafile.h), played back onto white in a
// picture as big as what it covers (from its (0, 0)), shrunk to at most largest (the size it
// is shown at) each way; a null image when the bytes are none.
QImage MetafileImage(const std::string& bytes, QSize largest);
void PaintPicture(QPainter& p, const forms::Picture& picture, const QRectF& where);

// Views of the kinds above the toolkit (editor_view.cpp): nullptr when the control is of
// neither kind. Update brings an existing view in line.
QWidget* MakeKitView(forms::Control& control, QWidget* parent);
bool UpdateKitView(QWidget* view, forms::Control& control);
// A click on a kit view (editor or toolbar) at a pixel point: true when handled.
bool KitClick(QWidget* view, const Target& target, QPointF point, int button);

// The editor kit's text as its window shows it, in area: inside a one-pixel border, lines at the
// kit's layout (each run of one format drawn whole, fitted to the kit's advances), cell outlines
// just outside their columns, the selection, and the caret when shown.
void PaintEditor(QPainter& p, const ter::Editor& kit, bool caret, const QRect& area);

// The word processor stand-in's dialogs (word_dialogs.cpp): whether the question is one of
// them, and the person's answer to it through its own dialog.
bool IsWordDialog(const op::Shown& question);
op::Answer AskWordDialog(const op::Shown& question);

// Work that a person's action on the word processor's or the help viewer's windows gives the
// model: queued into the toolkit's event loop while the program runs; once it has ended (the
// word processor outlives it, OutlastTheProgram) run at Qt's next turn, so that none of the
// program's timers runs again. Dropped while a session script runs (a watched replay).
void RunWordWork(std::function<void()> work);

// The help viewer's window while help is open, showing its topic, and its pop-ups
// (help_view.cpp).
void SyncHelpWindow();
void DropHelpWindow();
QWidget* HelpView();
// A dialog asking the person comes (true) or goes (false): while one is up, the help window
// does not stay on top, so that the dialog stands above it (WindowsBehindDialog).
void HelpBehindDialog(bool asking);

// The word processor stand-in's main window, while it runs and its window is visible: its
// title and its active document's text (word_view.cpp).
void SyncWordWindow();
void DropWordWindow();
QWidget* WordWindow();
const DocumentSheets* WordSheets();
QWidget* PreviewWindow();
int PreviewPageCount();
// While the program's box about the print preview asks ("Close it to go on", word_dialogs.cpp),
// the preview's window is the word processor's, outside the box's modality, and closing it
// (its close box, the window manager's close) calls closePreview, which answers the box as its
// Close Preview button does. Without such a box, closing the window ends the preview at once.
class PreviewBox {
public:
    PreviewBox(QWidget* box, std::function<void()> closePreview);
    ~PreviewBox();
    PreviewBox(const PreviewBox&) = delete;
    PreviewBox& operator=(const PreviewBox&) = delete;
};

// The drop-down list of a combo box, under the place `under` of a view and as wide, or wider
// where its widest item needs it (each item shows whole): up to kDropDownRows items in view, a
// scroll bar when there are more, the current item selected at the top of the view. The index
// of the item the person picks (a click, Enter), -1 when they leave it (Esc, Tab, a click
// elsewhere) (input.cpp).
constexpr int kDropDownRows = 8;
int DropDownList(QWidget* view, const QRect& under, const QStringList& items, int current);

// The event filter of every view: mouse, keys and the close box become the toolkit's input.
void WatchInput(QWidget* widget, const Target& target);

}  // namespace present
