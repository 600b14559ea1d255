// The editor kit's window and the word processor's main window, drawn from their models.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "platform/editor/ter.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/presenter/presenter.h"
#include "platform/system/process.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/platform/presenter/presenter_test_support.h"

using namespace testsupport;

namespace {

constexpr ter::Rgb kRed = 0x0000FF;
constexpr int kBorder = 1;  // the kit's pixels start inside the window's border

// The bounds of the pixels of one colour in an image (empty when none).
QRect BoundsOf(const QImage& image, QColor color) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

class EditorViewTest : public PresenterTest {
protected:
    QImage Editor() {
        forms::DoEvents();
        return present::WidgetOf(form.TER)->grab().toImage();
    }
    ter::Editor& kit() { return form.TER.Kit(); }
};

TEST_F(EditorViewTest, TheLabelCellIsOutlinedAndItsTextCentredAsTheKitLaysItOut) {
    form.Show();
    kit().Clear();
    ASSERT_TRUE(kit().CreateTable(1, 1));
    kit().doc.RowAt(1).height = -1200;  // exactly 80 pixels high
    kit().doc.CellAt(1).width = 1800;   // 120 pixels across
    kit().SetCellFlags(ter::kCellVertCentre, true);
    kit().InsertText("AB");
    kit().SetParaFlags(ter::kParaRight, true);
    kit().Select(0, 2);
    kit().ChangeFormat([](ter::CharFormat& f) {
        f.color = kRed;
        f.points = 20;
    });
    kit().Select(2, 2);
    const QImage image = Editor();
    const std::vector<ter::LineBox> boxes = kit().Layout();
    const ter::LineBox& line = boxes[0];

    // The cell's outline: just outside its column across, the row's exact height down.
    EXPECT_EQ(image.pixelColor(kBorder + line.left / 15 - 1, 40), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(kBorder + line.right / 15 + 1, 40), QColor(128, 128, 128));
    EXPECT_NE(image.pixelColor(kBorder + line.right / 15, 40), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(kBorder + line.left / 15 + 20, kBorder + 80), QColor(128, 128, 128));
    // The red text stands right-aligned in the cell and centred down it, where the kit lays it out.
    const QRect red = BoundsOf(image, QColor(255, 0, 0));
    ASSERT_FALSE(red.isEmpty());
    EXPECT_GE(red.left(), line.x / 15 - 2);
    EXPECT_LE(red.right(), (line.x + line.width) / 15 + 2);
    EXPECT_GT(line.y, 0);
    EXPECT_GE(red.top(), line.y / 15);
    EXPECT_LE(red.bottom(), (line.y + line.height) / 15 + 1);
    EXPECT_GT(red.left(), (line.left + line.right) / 2 / 15);
}

// The widths of the gaps between the inked columns of a line of text, left to right.
std::vector<int> GapsBetweenInk(const QImage& image, QRect line) {
    std::vector<int> gaps;
    int last = -1;
    for (int x = line.left(); x <= line.right(); ++x) {
        if (InkIn(image, QRect(x, line.top(), 1, line.height())).isEmpty()) continue;
        if (last >= 0 && x > last + 1) gaps.push_back(x - last - 1);
        last = x;
    }
    return gaps;
}

// The text is drawn in whole words of the face, where the kit counts its characters: a word's
// letters stand closer together than the words, the line ends where the kit ends it, and the
// first letter keeps clear of the cell's outline.
TEST_F(EditorViewTest, WordsStayWholeAndInsideTheCell) {
    form.Show();
    for (const int style : {0, ter::kStyleBold}) {
        SCOPED_TRACE(style);
        kit().Clear();
        ASSERT_TRUE(kit().CreateTable(1, 1));
        kit().doc.CellAt(1).width = 3600;
        kit().InsertText("Hill Pellaren");
        kit().Select(0, 13);
        kit().ChangeFormat([style](ter::CharFormat& f) { f.style = style; });
        kit().Select(13, 13);
        const QImage image = Editor();
        const ter::LineBox line = kit().Layout()[0];
        const QRect row(kBorder, kBorder + line.y / 15, 240, line.height / 15);
        const std::vector<int> gaps = GapsBetweenInk(image, row);
        ASSERT_FALSE(gaps.empty());
        const int blank = *std::max_element(gaps.begin(), gaps.end());
        EXPECT_EQ(std::count(gaps.begin(), gaps.end(), blank), 1);
        for (int gap : gaps) {
            if (gap != blank) {
                EXPECT_LE(2 * gap, blank) << "a word torn apart";
            }
        }
        const QRect ink = InkIn(image, row);
        EXPECT_NEAR(ink.right(), kBorder + (line.x + line.width) / 15.0, 3.0);
        // The outline, then at least a pixel of white, then the first letter.
        EXPECT_EQ(image.pixelColor(0, row.center().y()), QColor(128, 128, 128));
        EXPECT_GE(ink.left(), kBorder + 1);
        EXPECT_LE(ink.left(), kBorder + 3);
    }
}

TEST_F(EditorViewTest, SelectionCaretAndZoomShowAsTheKitHoldsThem) {
    form.Show();
    kit().Clear();
    kit().InsertText("WWWW");
    const QRect text100 = InkIn(Editor(), QRect(2, 2, 150, 40));

    kit().zoom = 200;
    const QRect text200 = InkIn(Editor(), QRect(2, 2, 300, 80));
    EXPECT_NEAR(text200.right() - 2.0, 2.0 * (text100.right() - 2), 6.0);
    EXPECT_NEAR(text200.bottom(), 2.0 * text100.bottom(), 6.0);
    kit().zoom = 100;

    kit().Select(1, 3);
    const QRect selection = BoundsOf(Editor(), QColor(0, 0, 128));
    EXPECT_NEAR(selection.left(), kBorder + kit().AdvanceAt(0) / 15.0, 1.0);
    EXPECT_NEAR(selection.width(), 2 * kit().AdvanceAt(1) / 15.0, 1.0);

    // The caret, a black line, shows only while the editor has the focus.
    kit().Select(4, 4);
    int cx = 0, cy = 0;
    kit().CaretPixels(cx, cy);
    EXPECT_NE(Editor().pixelColor(kBorder + cx, kBorder + cy + 5), QColor(Qt::black));
    form.TER.SetFocus();
    EXPECT_EQ(Editor().pixelColor(kBorder + cx, kBorder + cy + 5), QColor(Qt::black));
}

// A label whose text runs past the window's last line: the window scrolls to the caret, so the
// line being typed shows whole, its caret in it, inside the window's border
// (editor-past-last-line.png).
TEST_F(EditorViewTest, TheLineTypedPastTheWindowsLastLineShowsWithItsCaret) {
    form.Show();
    kit().Clear();
    ASSERT_TRUE(kit().CreateTable(1, 1));
    kit().doc.RowAt(1).height = -1440;  // six lines of 10 pt; the window has room for six
    kit().doc.CellAt(1).width = 1800;
    form.TER.SetFocus();
    forms::UserType(form.TER, "Ann{Enter}Bo{Enter}Cy{Enter}Di{Enter}Ed{Enter}Flo{Enter}Gus{Enter}");
    kit().ChangeFormat([](ter::CharFormat& f) { f.color = kRed; });
    forms::UserType(form.TER, "Hal");
    const QImage image = Editor();
    image.save(QString::fromStdString(std::string(KELTO_BINARY_DIR) + "/editor-past-last-line.png"));
    EXPECT_EQ(kit().FirstShownLine(), 2);
    QRect red;  // the red line's ink, smoothed at its edges
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 160 && c.green() < 120 && c.blue() < 120) red |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(red.isEmpty());
    EXPECT_GE(red.top(), kBorder + 5 * 16);
    EXPECT_LT(red.bottom(), image.height() - kBorder);
    int cx = 0, cy = 0;
    kit().CaretPixels(cx, cy);
    EXPECT_EQ(cy, 5 * 16);
    EXPECT_EQ(image.pixelColor(kBorder + cx, kBorder + cy + 5), QColor(Qt::black));
}

// A metafile of one black diagonal across the pixels it declares, from (0, 0) to (last, last).
std::string DiagonalMetafile(int last) {
    const gdi::HDC dc = gdi::CreateEnhMetaFileA(0, nullptr, nullptr, nullptr);
    gdi::MoveToEx(dc, 0, 0);
    gdi::LineTo(dc, last, last);
    const gdi::HENHMETAFILE metafile = gdi::CloseEnhMetaFile(dc);
    std::string bytes = gdi::GetEnhMetaFileBits(metafile);
    gdi::DeleteEnhMetaFile(metafile);
    return bytes;
}

TEST_F(EditorViewTest, APictureIsDrawnAtTheSizeItIsShownWhateverItDeclares) {
    form.Show();
    // Shown 40 pixels square; the declared drawing is 3,000, 40,000 and 2^31 pixels across.
    for (int last : {2999, 39999, 2147483646}) {
        SCOPED_TRACE(last);
        kit().Clear();
        ASSERT_NE(kit().PastePicture(ter::kPictureEnhMetafile, DiagonalMetafile(last), 600, 600), 0);
        const QImage image = Editor();
        // The diagonal, shrunk with the picture, stays a line of ink from corner to corner.
        const QRect ink = InkIn(image, QRect(2, 2, 58, 58));
        EXPECT_GE(ink.width(), 35);
        EXPECT_GE(ink.height(), 35);
    }
}

// A key typed into the editor arrives in the code page of its keyboard's character set, so the
// kit stores the byte of the letter typed; a text box keeps the program's own code page. The
// window shows such bytes as the letters: a Greek alpha keeps below the height of the accent
// that the Latin a acute of the same byte has.
TEST_F(EditorViewTest, KeysTypedUnderAnotherKeyboardAreStoredAndShownAsTheLetters) {
    form.Show();
    Settle();
    QWidget* editor = present::WidgetOf(form.TER);
    ASSERT_NE(editor, nullptr);
    const struct {
        int charset;
        const char* key;
        const char* stored;
    } cases[] = {
        {161, "\u03B1", "\xE1"}, {204, "\u0436", "\xE6"}, {238, "\u0142", "\xB3"}, {0, "\u00E9", "\xE9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        kit().Clear();
        ASSERT_TRUE(ter::TerSetCharSet(form.TER.hWnd(), c.charset));
        QtClick(editor, QPoint(10, 10));
        QtKey(editor, Qt::Key_A, QString::fromUtf8(c.key));
        Settle();
        std::string text;
        ASSERT_TRUE(form.TER.ScriptText(text));
        EXPECT_EQ(text, c.stored);
    }
    form.txtName.SetText("");
    QtClick(present::WidgetOf(form.txtName), QPoint(10, 10));
    QtKey(present::WidgetOf(form.txtName), Qt::Key_A, QString::fromUtf8("\u00E9"));
    QtKey(present::WidgetOf(form.txtName), Qt::Key_A, QString::fromUtf8("\u03B1"));
    Settle();
    EXPECT_EQ(form.txtName.Text(), "\xE9?");

    // The focus stays in the text box, so no caret stands in the editor's picture.
    kit().zoom = 300;
    auto inkTop = [&](int charset) {
        kit().Clear();
        kit().charset = charset;
        kit().TypeText("\xE1");
        return InkIn(Editor(), QRect(2, 2, 200, 120)).top();
    };
    const int latin = inkTop(0), greek = inkTop(161);
    EXPECT_GT(greek, latin + 5) << "the byte drawn as a Latin letter";
}

// A picture taken from a drawing box: 16 x 16 pixels of the button face, painted on.
forms::Picture DrawnPicture(const std::function<void(gdi::Surface&)>& paint) {
    gdi::Surface pixels(16, 16, forms::ResolveColor(forms::vbButtonFace));
    paint(pixels);
    forms::Picture p;
    p.source = "image of picIcon";  // as every picture of one box is named
    p.Width = p.Height = 16 * forms::kTwipsPerPixel;
    p.Type = 1;
    p.pixels = std::make_shared<const gdi::Surface>(pixels);
    return p;
}

// Where the picture's pixels stand in the image, each pixel equal (none found: empty).
std::vector<QPoint> PlacesOf(const QImage& image, const gdi::Surface& picture) {
    std::vector<QPoint> found;
    for (int oy = 0; oy + picture.Height() <= image.height(); ++oy) {
        for (int ox = 0; ox + picture.Width() <= image.width(); ++ox) {
            bool same = true;
            for (int y = 0; same && y < picture.Height(); ++y) {
                for (int x = 0; same && x < picture.Width(); ++x)
                    same = image.pixelColor(ox + x, oy + y) == Rgb(picture.At(x, y));
            }
            if (same) found.emplace_back(ox, oy);
        }
    }
    return found;
}

TEST_F(PresenterTest, EachToolShowsItsOwnPicturePixelForPixel) {
    // Two pictures from one drawing box (one name), its mask colour the button face the bar
    // shows through.
    form.barFormat.AddTool("Standard", "Italic");
    const forms::Picture bold = DrawnPicture([](gdi::Surface& s) {
        for (int i = 0; i < 16; ++i) s.Set(i, i, gdi::RGB(0, 0, 0));
        for (int y = 10; y < 14; ++y)
            for (int x = 2; x < 6; ++x) s.Set(x, y, gdi::RGB(255, 0, 0));
    });
    const forms::Picture italic = DrawnPicture([](gdi::Surface& s) {
        for (int i = 0; i < 16; ++i) s.Set(15 - i, i, gdi::RGB(0, 0, 255));
    });
    form.barFormat.ToolOf("Standard", "Bold").SetPicture(bold, forms::vbButtonFace);
    form.barFormat.ToolOf("Standard", "Italic").SetPicture(italic, forms::vbButtonFace);
    form.Show();
    Settle();
    const QImage bar = present::WidgetOf(form.barFormat)->grab().toImage();
    const std::vector<QPoint> boldAt = PlacesOf(bar, *bold.pixels), italicAt = PlacesOf(bar, *italic.pixels);
    ASSERT_EQ(boldAt.size(), 1u);
    ASSERT_EQ(italicAt.size(), 1u);
    EXPECT_LT(boldAt[0].x(), italicAt[0].x());  // the tools in their order
}

// A tool that opens a pop-up band: its face clicks the tool itself, its arrow shows the band's
// tools (the checked one marked), and the one chosen is clicked.
TEST_F(PresenterTest, AToolsPopupBandShowsItsToolsToChooseFrom) {
    form.barFormat.AddTool("Standard", "Color").subBand = "ColorPop";
    form.barFormat.AddBand("ColorPop", true);
    for (const char* name : {"Black", "ltRed", "ltBlue"}) form.barFormat.AddTool("ColorPop", name);
    form.barFormat.ToolOf("ColorPop", "ltRed").Checked = true;
    form.Show();
    Settle();
    QWidget* bar = present::WidgetOf(form.barFormat);
    // The tools' places: Bold (19 pixels), FontSize (100, a pixel apart), then Color: its face
    // (19) and its arrow (9).
    const int colorLeft = 4 + 19 + 100 + 1;
    QStringList items, checked;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [&items, &checked, timer] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        timer->stop();
        timer->deleteLater();
        for (QAction* a : menu->actions()) {
            items << a->text();
            if (a->isChecked()) checked << a->text();
        }
        menu->setActiveAction(menu->actions().last());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    timer->start(5);
    form.log.clear();
    QtClick(bar, QPoint(colorLeft + 19 + 4, 12));  // the arrow
    Settle();
    EXPECT_EQ(items, QStringList({"Black", "ltRed", "ltBlue"}));
    EXPECT_EQ(checked, QStringList({"ltRed"}));
    QtClick(bar, QPoint(colorLeft + 10, 12));  // the face
    Settle();
    EXPECT_EQ(form.log, std::vector<std::string>({"ToolClick ltBlue", "ToolClick Color"}));
}

TEST_F(PresenterTest, TheWordProcessorsWindowShowsItsActiveDocument) {
    const std::string folder = "C:\\Program Files\\Microsoft Office\\Office\\";
    word::RegisterWordProgram();
    WriteMachineFile(folder + "WINWORD.EXE", "");
    present::Sync();
    EXPECT_EQ(present::WordProcessorWindow(), nullptr);

    sys::StartProcess(folder + "WINWORD.EXE", sys::vbMaximizedFocus);
    auto app = word::GetActiveObject("Word.Application");
    word::ClearCallLog();
    app->Selection().TypeText("Dear Ann");
    forms::DoEvents();
    QWidget* window = present::WordProcessorWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Microsoft Word - Document1");
    const QImage shown = window->grab().toImage();
    // The text stands at the top-left of the sheet, inside its margins.
    const QRect ink = InkIn(shown, QRect(8, 8, 400, 200));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 8 + 96);
    EXPECT_GE(ink.top(), 8 + 96);
    // Looking at the document is no call of the program's.
    EXPECT_EQ(word::CallMembers(), std::vector<std::string>({"Selection.TypeText"}));

    word::CloseByUser();
    forms::DoEvents();
    EXPECT_EQ(present::WordProcessorWindow(), nullptr);
    word::ResetWordState();
}

}  // namespace
