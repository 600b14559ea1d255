#include "tests/platform/presenter/presenter_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/operator/operator.h"
#include "platform/operator/script.h"
#include "platform/presenter/presenter.h"
#include "platform/presenter/word_document.h"
#include "platform/runtime/text.h"
#include "platform/system/clipboard.h"
#include "platform/system/process.h"
#include "platform/word/control.h"

namespace testsupport {

EveryControlForm::EveryControlForm(const std::string& name) : Form(name) {
    BorderStyle = forms::vbBSNone;
    Width = 8775;
    Height = 5595;
    Left = 600;
    Top = 600;
    SetBackColor(kPageGrey);
    Font = forms::Font("Arial", 8.25f);
    SetCaption("Every control");
    lblName.Move(240, 240, 3000, 255);
    lblName.SetCaption("&Name:");
    txtName.Move(240, 540, 3000, 315);
    txtName.SetText("Smith");
    chkBold.Move(240, 960, 2400, 255);
    chkBold.SetCaption("&Bold");
    fraSize.Move(3600, 240, 2400, 1200);
    fraSize.SetCaption("Size");
    optSize(0).Move(120, 300, 2000, 255);
    optSize(0).SetCaption("Small");
    optSize(1).Move(120, 660, 2000, 255);
    optSize(1).SetCaption("Large");
    lstItems.Move(240, 1320, 3000, 1200);
    lstItems.SetTabStops({60});
    for (const char* item : {"Avery\t5160", "Zweckform\t3475", "Herma\t4450"}) lstItems.AddItem(item);
    cboKind.Move(3600, 1560, 2400, 315);
    cboKind.SetStyle(forms::vbComboDropdownList);
    for (const char* item : {"Address", "Diskette", "Name badge"}) cboKind.AddItem(item);
    imgLogo.Move(6300, 240, 480, 480);
    imgLogo.Stretch = true;
    imgLogo.SetPicture(forms::MakePicture("logo", 480, 480));
    picPreview.Move(6300, 900, 1800, 1200);
    picPreview.SetBackColor(forms::vbWhite);
    shpMark.Move(6300, 2300, 900, 600);
    shpMark.FillStyle = forms::vbFSSolid;
    shpMark.FillColor = kShapeBlue;
    hsbZoom.Move(240, 2700, 3000, 255);
    hsbZoom.SetMax(10);
    hsbZoom.SetValue(3);
    vsbRows.Move(8280, 900, 255, 1200);
    TER.Move(3600, 2100, 2400, 1500);
    TER.SetDataFormat(ter::kFormatText);
    barFormat.Move(240, 3000, 3000, 420);
    barFormat.AddBand("Standard");
    barFormat.AddTool("Standard", "Bold");
    barFormat.AddTool("Standard", "FontSize", bar::kToolCombo);
    for (const char* size : {"8", "10", "12"}) barFormat.ToolOf("Standard", "FontSize").AddItem(size);
    barFormat.ToolOf("Standard", "FontSize").Text = "10";
    const char* captions[] = {"&Help", "< &Back", "&Next >", "Cancel"};
    for (int i = 0; i < 4; ++i) {
        cmd(i).Move(240.0f + 2160 * i, 5160, 1935, 345);
        cmd(i).SetCaption(captions[i]);
    }
    mnuFile.SetCaption("&File");
    mnuFileOpen.SetCaption("&Open");

    auto log_ = [this](const std::string& s) { log.push_back(s); };
    cmd.Click = [log_](int i) { log_("cmd_Click " + std::to_string(i)); };
    cmd.MouseDown = [log_](int i, int b, int, float, float) {
        log_("cmd_MouseDown " + std::to_string(i) + " " + std::to_string(b));
    };
    cmd.MouseUp = [log_](int i, int b, int, float, float) {
        log_("cmd_MouseUp " + std::to_string(i) + " " + std::to_string(b));
    };
    cmd.GotFocus = [log_](int i) { log_("cmd_GotFocus " + std::to_string(i)); };
    chkBold.Click = [this, log_] { log_("chkBold_Click " + std::to_string(chkBold.Value())); };
    optSize.Click = [log_](int i) { log_("optSize_Click " + std::to_string(i)); };
    txtName.GotFocus = [log_] { log_("txtName_GotFocus"); };
    txtName.LostFocus = [log_] { log_("txtName_LostFocus"); };
    txtName.KeyDown = [log_](int& k, int s) {
        log_("txtName_KeyDown " + std::to_string(k) + " " + std::to_string(s));
    };
    txtName.KeyPress = [log_](int& k) { log_("txtName_KeyPress " + std::to_string(k)); };
    txtName.KeyUp = [log_](int& k, int) { log_("txtName_KeyUp " + std::to_string(k)); };
    txtName.Change = [this, log_] { log_("txtName_Change " + txtName.Text()); };
    lstItems.Click = [this, log_] { log_("lstItems_Click " + std::to_string(lstItems.ListIndex())); };
    cboKind.Click = [this, log_] { log_("cboKind_Click " + cboKind.Text()); };
    hsbZoom.Scroll = [log_] { log_("hsbZoom_Scroll"); };
    hsbZoom.Change = [this, log_] { log_("hsbZoom_Change " + std::to_string(hsbZoom.Value())); };
    TER.Click = [this, log_] { log_("TER_Click " + TER.Kit().Sketch()); };
    TER.KeyPress = [log_](int& k) { log_("TER_KeyPress " + std::to_string(k)); };
    barFormat.ToolClick = [log_](bar::Tool& t) { log_("ToolClick " + t.name); };
    barFormat.ComboSelChange = [log_](bar::Tool& t) { log_("ComboSelChange " + t.name + " " + t.Text); };
    mnuFileOpen.Click = [log_] { log_("mnuFileOpen_Click"); };
}

void EveryControlForm::Form_Load() {
    log.push_back("Form_Load");
    TER.SetData("Hello");
    // The preview's drawing: a red block in the middle of the box.
    picPreview.FilledBox(300, 300, 900, 700, kDrawingRed);
}

void EveryControlForm::Form_QueryUnload(int& Cancel, int UnloadMode) {
    log.push_back("Form_QueryUnload " + std::to_string(UnloadMode));
    if (refuseClose) Cancel = 1;
}

void EveryControlForm::Form_MouseDown(int Button, int Shift, float X, float Y) {
    log.push_back("Form_MouseDown " + std::to_string(static_cast<int>(X)) + " " +
                  std::to_string(static_cast<int>(Y)));
}

void PresenterTest::SetUp() {
    MachineTest::SetUp();
    forms::ResetFormsState();
    op::ResetOperatorState();
    op::ResetScriptState();
    // Windows are drawn into memory, whatever display the machine running the tests has.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    present::Start();
}

void PresenterTest::TearDown() {
    present::Stop();
    forms::ResetFormsState();
    op::ResetOperatorState();
    op::ResetScriptState();
    MachineTest::TearDown();
}

void PresenterTest::Settle() {
    forms::SettleEvents();
    present::Sync();
    present::ProcessQtEvents();
}

void WordWindowTest::SetUp() {
    PresenterTest::SetUp();
    const std::string folder = "C:\\Program Files\\Microsoft Office\\Office\\";
    word::RegisterWordProgram();
    WriteMachineFile(folder + "WINWORD.EXE", "");
    sys::StartProcess(folder + "WINWORD.EXE", sys::vbMaximizedFocus);
    app = word::GetActiveObject("Word.Application");
}

void WordWindowTest::TearDown() {
    word::ResetWordState();
    PresenterTest::TearDown();
}

std::string MergeFieldRtf(const std::string& name) {
    return "{\\field{\\*\\fldinst { MERGEFIELD " + name + " }}{\\fldrslt {\\lang1024 \\'ab" + name +
           "\\'bb}}}";
}

word::Document WordWindowTest::LabelMainDocument() {
    word::Document main = app->MailingLabel().CreateNewDocument();
    app->Selection().WholeStory();
    app->Selection().Delete(word::wdCharacter, 1);
    const std::string next = "{\\field{\\*\\fldinst { NEXT }}{\\fldrslt {\\lang1024 <Next Record>}}}";
    sys::ClipboardClear();
    sys::ClipboardSetText(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
        "\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720 "
        "\\sectd \\trowd \\trrh-1440\\cellx3000\\cellx6000\\pard\\intbl\\f0\\fs24 " +
            MergeFieldRtf("Name") + "\\cell " + next + MergeFieldRtf("Name") + "\\cell \\row \\pard \\par }",
        sys::CF_RTF);
    app->Selection().Paste();
    main.MailMerge().SetMainDocumentType(word::wdMailingLabels);
    return main;
}

void WordWindowTest::MergeNames(word::Document& main, const std::string& csvNames) {
    WriteMachineFile("C:\\Data\\names.csv", "Name\r\n" + csvNames);
    word::OpenDataSourceArgs args;
    args.Name = "C:\\Data\\names.csv";
    main.MailMerge().OpenDataSource(args);
    main.MailMerge().Execute();
}

void WordWindowTest::ClosePreview() {
    op::Answer close;
    close.kind = "WordPrintPreview";
    close.result = 1;
    op::QueueAnswer(close);
    for (int i = 0; i < 3; ++i) forms::DoEvents();
}

std::string WordWindowTest::ShownCells() {
    std::string out;
    const present::DocumentSheets* sheets = present::WordProcessorSheets();
    if (!sheets) return "(no window)";
    for (const auto& c : sheets->Cells()) out += (out.empty() ? "" : "|") + c.text;
    return out;
}

QImage PresenterTest::Grab(const forms::Form& f) { return GrabClient(f); }

QImage GrabClient(const forms::Form& form) {
    present::Sync();
    QWidget* client = present::ClientOf(form);
    return client ? client->grab().toImage() : QImage();
}

QColor Rgb(forms::Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

int DrawnPixels(const QImage& page, const QRect& place, forms::Color face) {
    const QColor faceColor = Rgb(face);
    int n = 0;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            if (page.rect().contains(x, y) && page.pixelColor(x, y) != faceColor) ++n;
        }
    }
    return n;
}

namespace {

bool Named(const std::vector<std::string>& names, const forms::Control* c) {
    return std::find(names.begin(), names.end(), c->FullName()) != names.end();
}

// Whether the control is drawn: visible, with something to show.
bool Shows(const forms::Control* c) {
    if (dynamic_cast<const forms::Menu*>(c) || c->InvisibleAtRunTime() || !c->Visible()) return false;
    const auto* image = dynamic_cast<const forms::Image*>(c);
    return !image || !image->Picture().Empty();
}

// Whether the control lies wholly outside the client area of one of its containers: scrolled
// out of view there, it is not drawn.
bool ScrolledAway(const forms::Control& c) {
    const forms::Control::Rect r = c.ScreenRect();
    for (const forms::Control* k = c.Container(); k != nullptr; k = k->Container()) {
        const forms::Control::Rect q = k->ScreenRect();
        const int border = static_cast<int>(std::lround(k->ClientOffset() / forms::kTwipsPerPixel));
        if (r.right <= q.left + border || r.left >= q.right - border || r.bottom <= q.top + border ||
            r.top >= q.bottom - border)
            return true;
    }
    return false;
}

bool IsButton(const forms::Control* c) { return dynamic_cast<const forms::CommandButton*>(c) != nullptr; }

// Controls of one container standing over each other by more than a pixel each way (buttons by
// any pixel).
void ExpectNoOverlaps(const forms::Form& form, const DesignedPlaces& design) {
    auto allowed = [&](const forms::Control* a, const forms::Control* b) {
        for (const auto& [x, y] : design.overlapping) {
            if ((x == a->FullName() && y == b->FullName()) || (x == b->FullName() && y == a->FullName()))
                return true;
        }
        return false;
    };
    std::vector<const forms::Control*> drawn;
    // Windowed controls paint over the rest: two of them, or one over a picture. (The boxes of
    // labels and shapes often reach under others; a label's cut caption is checked apart.)
    for (const forms::Control* c : form.Controls()) {
        if (Shows(c) && (c->IsWindowed() || dynamic_cast<const forms::Image*>(c)) &&
            !Named(design.pastThePage, c))
            drawn.push_back(c);
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const forms::Control *a = drawn[i], *b = drawn[j];
            if (a->Container() != b->Container() || (!a->IsWindowed() && !b->IsWindowed()) || allowed(a, b))
                continue;
            const forms::Control::Rect r = a->ScreenRect(), q = b->ScreenRect();
            const int across = std::min(r.right, q.right) - std::max(r.left, q.left);
            const int down = std::min(r.bottom, q.bottom) - std::max(r.top, q.top);
            // A button's raised edge shows any overlap; other controls may share a pixel.
            const int slack = IsButton(a) || IsButton(b) ? 0 : 1;
            EXPECT_FALSE(across > slack && down > slack)
                << a->FullName() << " and " << b->FullName() << " stand over each other by " << across
                << " x " << down << " pixels";
        }
    }
}

// A caption as the window shows it: its accelerator marks taken out ("&&" stays one "&").
QString DisplayText(const std::string& caption, bool mnemonics) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (mnemonics && caption[i] == '&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return QString::fromStdString(rt::ToUtf8(shown));
}

// A label's caption as its widget wraps it fits the label's height; a button's caption its width.
void ExpectCaptionFits(const forms::Control& c, const QWidget& w) {
    const QFontMetrics metrics(w.font());
    if (const auto* label = dynamic_cast<const forms::Label*>(&c); label && !label->AutoSize()) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, w.width(), 100000), Qt::TextWordWrap,
                                                  DisplayText(label->Caption(), label->UseMnemonic));
        EXPECT_LE(needed.height(), w.height() + 1) << "the caption \"" << label->Caption() << "\" is cut";
    } else if (const auto* button = dynamic_cast<const forms::CommandButton*>(&c)) {
        const int needed = metrics.horizontalAdvance(DisplayText(button->Caption(), true));
        EXPECT_LE(needed, w.width() - 4) << "the caption \"" << button->Caption() << "\" is cut";
    }
}

}  // namespace

int ExpectControlsDrawnAtTheirPlaces(const forms::Form& form, const QImage& page,
                                     const DesignedPlaces& design) {
    int checked = 0;
    for (forms::Control* c : form.Controls()) {
        SCOPED_TRACE(c->FullName());
        if (c->InvisibleAtRunTime()) {
            EXPECT_EQ(present::WidgetOf(*c), nullptr) << "shown while the program runs";
        }
        if (!Shows(c)) continue;
        QWidget* w = present::WidgetOf(*c);
        if (!w) {
            ADD_FAILURE() << "no widget";
            continue;
        }
        const QRect place(w->mapTo(present::ClientOf(form), QPoint(0, 0)), w->size());
        if ((Named(design.pastThePage, c) && !page.rect().intersects(place)) || ScrolledAway(*c)) continue;
        EXPECT_TRUE(w->isVisible());
        const forms::Control::Rect r = c->ScreenRect();
        const QPoint corner = w->mapToGlobal(QPoint(0, 0));
        EXPECT_NEAR(corner.x(), r.left, 1);
        EXPECT_NEAR(corner.y(), r.top, 1);
        EXPECT_NEAR(w->width(), r.right - r.left, 1);
        EXPECT_NEAR(w->height(), r.bottom - r.top, 1);
        EXPECT_GT(DrawnPixels(page, place, form.BackColor()), 0);
        if (c->Container() == nullptr && !Named(design.pastThePage, c)) {
            const QRect all = page.rect();
            EXPECT_TRUE(place.left() >= all.left() && place.top() >= all.top() &&
                        place.right() <= all.right() &&
                        (place.bottom() <= all.bottom() || Named(design.cutAtTheBottom, c)))
                << "at " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height()
                << " off the page of " << page.width() << "x" << page.height();
        }
        ExpectCaptionFits(*c, *w);
        // A text box shows the window's face, white, at its right end (its text starts at the
        // left); none of these forms colours one otherwise.
        const QPoint end(w->width() - 4, w->height() / 2);
        const auto* box = dynamic_cast<const forms::TextBox*>(c);
        if (box && box->EffectivelyEnabled() && w->visibleRegion().contains(end)) {
            EXPECT_EQ(page.pixelColor(place.topLeft() + end), QColor(Qt::white));
        }
        ++checked;
    }
    ExpectNoOverlaps(form, design);
    return checked;
}

void ExpectControlsInsideTheirContainers(const forms::Form& form) {
    for (const forms::Control* c : form.Controls()) {
        QWidget* w = present::WidgetOf(*c);
        if (!c->Container() || !Shows(c) || !w || !w->isVisible()) continue;
        const QWidget* container = w->parentWidget();
        const int border =
            static_cast<int>(std::lround(c->Container()->ClientOffset() / forms::kTwipsPerPixel));
        const QRect client = container->rect().adjusted(border, border, -border, -border);
        const QRect shown = w->mask().isEmpty()
                                ? w->geometry()
                                : w->mask().boundingRect().translated(w->pos()) & w->geometry();
        EXPECT_TRUE(client.contains(shown))
            << c->FullName() << " shows at " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
            << shown.height() << " outside the client area of " << c->Container()->FullName() << " ("
            << client.x() << "," << client.y() << " " << client.width() << "x" << client.height() << ")";
    }
}

void ExpectToolsWhole(const forms::Form& form) {
    for (const forms::Control* c : form.Controls()) {
        QWidget* w = present::WidgetOf(*c);
        if (!Shows(c) || !w) continue;
        for (const present::ShownTool& tool : present::ShownTools(*c)) {
            SCOPED_TRACE(c->FullName() + " " + tool.name);
            EXPECT_TRUE(w->rect().contains(tool.place))
                << "at " << tool.place.x() << " " << tool.place.width() << "x" << tool.place.height()
                << " on a toolbar of " << w->width() << "x" << w->height();
            if (tool.textRoom.isEmpty()) continue;
            EXPECT_LE(QFontMetrics(tool.font).horizontalAdvance(tool.text), tool.textRoom.width())
                << "the text \"" << tool.text.toStdString() << "\" is cut";
        }
    }
}

void ExpectButtonRowsApart(const forms::Form& form) {
    std::vector<const forms::Control*> buttons;
    for (const forms::Control* c : form.Controls()) {
        if (IsButton(c) && Shows(c)) buttons.push_back(c);
    }
    for (const forms::Control* a : buttons) {
        for (const forms::Control* b : buttons) {
            const forms::Control::Rect r = a->ScreenRect(), q = b->ScreenRect();
            if (a == b || a->Container() != b->Container() || r.bottom > q.top) continue;  // a above b
            const int across = std::min(r.right, q.right) - std::max(r.left, q.left);
            EXPECT_FALSE(across > 0 && q.top - r.bottom < 4)
                << a->FullName() << " stands " << q.top - r.bottom << " pixels above " << b->FullName();
        }
    }
}

QRect InkIn(const QImage& image, QRect place) {
    QRect bounds;
    place &= image.rect();
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

bool HasDottedLine(const QImage& image, QRect place, int length) {
    place &= image.rect();
    auto dotted = [&](QPoint start, QPoint step, int count) {
        int run = 0;
        for (int i = 0; i + 2 < count; ++i) {
            const QPoint a = start + i * step;
            const int here = qGray(image.pixel(a)), next = qGray(image.pixel(a + step));
            const bool alternates = std::abs(here - next) > 60 && image.pixel(a) == image.pixel(a + 2 * step);
            run = alternates ? run + 1 : 0;
            if (run + 2 >= length) return true;
        }
        return false;
    };
    for (int y = place.top(); y <= place.bottom(); ++y) {
        if (dotted(QPoint(place.left(), y), QPoint(1, 0), place.width())) return true;
    }
    for (int x = place.left(); x <= place.right(); ++x) {
        if (dotted(QPoint(x, place.top()), QPoint(0, 1), place.height())) return true;
    }
    return false;
}

int ExpectControlsShowTheirState(const forms::Form& form, const QImage& page) {
    int checked = 0;
    for (forms::Control* c : form.Controls()) {
        QWidget* w = Shows(c) ? present::WidgetOf(*c) : nullptr;
        if (!w) continue;
        SCOPED_TRACE(c->FullName());
        const QRect place(w->mapTo(present::ClientOf(form), QPoint(0, 0)), w->size());
        const bool button = dynamic_cast<const forms::CommandButton*>(c) != nullptr;
        const bool mark =
            dynamic_cast<const forms::CheckBox*>(c) || dynamic_cast<const forms::OptionButton*>(c);
        auto* list = dynamic_cast<const forms::ListBox*>(c);
        if ((button || mark) && !c->EffectivelyEnabled()) {
            // The caption: inside a button's edge, beside the mark of a check or option.
            const QRect caption = button ? place.adjusted(3, 3, -3, -3) : place.adjusted(16, 1, 0, -1);
            const QRect ink = InkIn(page, caption);
            EXPECT_TRUE(ink.isNull())
                << "disabled, yet drawn as enabled: dark ink at " << ink.x() << "," << ink.y();
            ++checked;
        }
        if ((button || mark || list) && c->HasFocus()) {
            EXPECT_TRUE(HasDottedLine(page, place)) << "has the focus, yet shows no focus mark";
            ++checked;
        }
        if (list && list->ListIndex() >= 0) {
            const QColor selection = Rgb(forms::ResolveColor(forms::vbHighlight));
            int shown = 0;
            for (int y = place.top(); y <= place.bottom(); ++y) {
                for (int x = place.left(); x <= place.right(); ++x)
                    shown += page.rect().contains(x, y) && page.pixelColor(x, y) == selection;
            }
            EXPECT_GT(shown, 20) << "the selected item " << list->ListIndex() << " is out of view";
            ++checked;
        }
    }
    return checked;
}

void QtClick(QWidget* w, QPoint at, Qt::MouseButton button) {
    const QPointF local(at), global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void QtKey(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

}  // namespace testsupport
