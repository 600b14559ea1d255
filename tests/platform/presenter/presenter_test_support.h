// The fixture of the live window's tests: a fresh machine, Qt's offscreen platform, and a page
// of the tests' own with a control of every kind (the editor kit's window and the toolbar
// included) on the common frame of the wizard's pages: 8775 x 5595 twips, light grey, Arial
// 8.25, four buttons at 5160 twips down. Its handlers write every event into a log.
#pragma once
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/editor/control.h"
#include "platform/forms/forms.h"
#include "platform/presenter/presenter.h"
#include "platform/toolbar/toolbar.h"
#include "platform/word/word.h"
#include "tests/support/test_machine.h"

namespace testsupport {

class EveryControlForm : public forms::Form {
public:
    explicit EveryControlForm(const std::string& name = "frmEvery");

    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};
    forms::CheckBox chkBold{this, "chkBold"};
    forms::Frame fraSize{this, "fraSize"};
    forms::ControlArray<forms::OptionButton> optSize{this, "optSize", 2, &fraSize};
    forms::ListBox lstItems{this, "lstItems"};
    forms::ComboBox cboKind{this, "cboKind"};
    forms::Image imgLogo{this, "imgLogo"};
    forms::PictureBox picPreview{this, "picPreview"};
    forms::Shape shpMark{this, "shpMark"};
    forms::HScrollBar hsbZoom{this, "hsbZoom"};
    forms::VScrollBar vsbRows{this, "vsbRows"};
    ter::TerControl TER{this, "TER"};
    bar::ActiveBar barFormat{this, "barFormat"};
    forms::ControlArray<forms::CommandButton> cmd{this, "cmd", 4};
    forms::Timer tmrWait{this, "tmrWait"};
    forms::Menu mnuFile{this, "mnuFile"};
    forms::Menu mnuFileOpen{this, "mnuFileOpen", &mnuFile};

    std::vector<std::string> log;
    bool refuseClose = false;  // Form_QueryUnload cancels

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int&) override { log.push_back("Form_Unload"); }
    void Form_Click() override { log.push_back("Form_Click"); }
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
};

// Colours of the page: its light grey face, the picture box's drawing and the shape's fill.
inline constexpr forms::Color kPageGrey = forms::RGB(192, 192, 192);
inline constexpr forms::Color kDrawingRed = forms::RGB(255, 0, 0);
inline constexpr forms::Color kShapeBlue = forms::RGB(0, 0, 255);

class PresenterTest : public MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the toolkit's loop until the posted input and what it caused are done.
    void Settle();
    // The client area of the form as it is drawn now.
    QImage Grab(const forms::Form& form);

    EveryControlForm form;
};

// The word processor stand-in started on the test's machine, for its window and print preview.
class WordWindowTest : public PresenterTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A mailing-label main document, made the active document: a letter sheet with half-inch
    // margins holding one row of two labels, 3000 twips wide and exactly an inch high, each
    // with the Name merge field (the second after NEXT).
    word::Document LabelMainDocument();
    // Merges the names into a new document (two labels a sheet), which becomes the active one.
    void MergeNames(word::Document& main, const std::string& csvNames);
    // The person closes the print preview (its close button), and the loop runs on.
    void ClosePreview();
    // The cells' texts the word processor's window shows, "|" between them.
    static std::string ShownCells();

    std::shared_ptr<word::Application> app;
};
// The RTF of a merge field as the builder writes it (its result: the name in chevrons).
std::string MergeFieldRtf(const std::string& name);

// The client area of a shown form as it is drawn now (a null image when it has no window).
QImage GrabClient(const forms::Form& form);
QColor Rgb(forms::Color c);
// Pixels of a place on a grabbed page that differ from the page's face colour: something is
// drawn there.
int DrawnPixels(const QImage& page, const QRect& place, forms::Color face);
// What a form's design allows of its controls (full names).
struct DesignedPlaces {
    std::vector<std::string> cutAtTheBottom;  // reach past the page's bottom edge
    // Laid out by their size, so that they reach past the page's edges or lie beyond them: of
    // these only those on the page are checked, and not for lying wholly on it.
    std::vector<std::string> pastThePage;
    // Pairs that stand over each other (one lies inside the other).
    std::vector<std::pair<std::string, std::string>> overlapping;
};
// Checks every visible control of a shown form that has something to show (not menus, images
// without a picture or components invisible at run time, which have no widget): its widget is
// shown at the control's place on the screen and in its size, and something of it is drawn
// there on the grabbed page; a control that stands on the form itself (not in a container,
// which clips it) lies wholly on the page; no windowed control of a container stands over
// another or over a picture; a label's caption, wrapped in its box, fits its height, and a
// button's caption its width; an enabled text box shows white. Returns how many controls it
// checked.
int ExpectControlsDrawnAtTheirPlaces(const forms::Form& form, const QImage& page,
                                     const DesignedPlaces& design = {});

// Each control of a container shows only inside the container's client area, so that the
// container's border stays drawn around what it holds (what lies past it is clipped).
void ExpectControlsInsideTheirContainers(const forms::Form& form);
// Each tool of the form's toolbars lies whole on the toolbar's window, and the text of each box
// fits its room.
void ExpectToolsWhole(const forms::Form& form);

// Command buttons one above the other keep at least 4 pixels between them (buttons joined in a
// row, side by side, may touch).
void ExpectButtonRowsApart(const forms::Form& form);

// The bounds of the pixels darker than mid grey (text, lines) in a place of an image.
QRect InkIn(const QImage& image, QRect place);

// Whether a place of an image holds a dotted line: a run along a row or column of at least
// length pixels whose neighbours alternate between two clearly different shades, as the focus
// mark is drawn.
bool HasDottedLine(const QImage& image, QRect place, int length = 8);
// Checks that each visible control of a shown form shows the state the toolkit holds for it:
// a disabled button, check box or option button draws its caption grey (no dark ink); the
// control with the focus, when a button, check box, option button or list box, shows the
// focus mark; a list box's selected item is in view (the selection's colour in the list).
// Returns how many controls it checked.
int ExpectControlsShowTheirState(const forms::Form& form, const QImage& page);

// Input as Qt delivers it to a widget (points in the widget's pixels).
void QtClick(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void QtKey(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier);

// A walks' fixture (Walks) with the live window on, offscreen.
template <class Walks>
class WithLiveWindow : public Walks {
protected:
    void SetUp() override {
        Walks::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        present::Start();
    }
    void TearDown() override {
        present::Stop();
        Walks::TearDown();
    }
};

}  // namespace testsupport
