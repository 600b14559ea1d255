// The word processor stand-in's window: its document read into the simple view (text, formats,
// tables, fields, sheets), the window following the active document, its close box, and the
// print preview's simple view where LibreOffice is not at hand.
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/presenter/interactive.h"
#include "platform/presenter/presenter.h"
#include "platform/presenter/word_document.h"
#include "platform/system/clipboard.h"
#include "platform/system/process.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/platform/presenter/presenter_test_support.h"
#include "tests/support/postnet_bars.h"

using namespace testsupport;

namespace {

std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
           "{\\colortbl;\\red255\\green0\\blue0;}" +
           body + "}";
}

// A paragraph's text, a bar code as "<n bars>".
std::string Shown(const present::DocParagraph& paragraph) {
    std::string out;
    for (const present::DocRun& r : paragraph.runs)
        out += r.bars.empty() ? r.text : "<" + std::to_string(r.bars.size()) + " bars>";
    return out;
}

// The blocks of a document in short: paragraphs by what they show, rows as "[cell|cell]", a
// sheet break as "//".
std::string Outline(const present::SimpleDocument& doc) {
    std::string out;
    for (const present::DocBlock& b : doc.blocks) {
        if (!out.empty()) out += " ";
        if (b.newSheet) out += "// ";
        if (!b.isRow) {
            out += Shown(b.paragraph);
            continue;
        }
        out += "[";
        for (std::size_t i = 0; i < b.row.cells.size(); ++i) {
            if (i) out += "|";
            for (std::size_t k = 0; k < b.row.cells[i].paragraphs.size(); ++k)
                out += (k ? "/" : "") + Shown(b.row.cells[i].paragraphs[k]);
        }
        out += "]";
    }
    return out;
}

// Qt's application object (fonts are measured) on the tests' fresh machine.
class WordDocumentView : public PresenterTest {};

TEST_F(WordDocumentView, ReadsTheDocumentsParagraphsTablesFieldsAndSheets) {
    struct Case {
        const char* what;
        std::string rtf;
        std::string outline;
    } cases[] = {
        {"paragraphs and escapes", Rtf("One\\par Two \\{\\'e9\\}\\par \\u8364?x"), "One Two {\xE9} \x80x"},
        {"a table of two rows",
         Rtf("\\trowd \\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\par b\\cell \\row "
             "\\trowd \\cellx2000\\cellx4000\\pard\\intbl \\cell C\\cell \\row \\pard After\\par "),
         "[A|B/b] [|C] After"},
        {"fields by their results, else their codes",
         Rtf("Dear " + MergeFieldRtf("Name") + "\\par {\\field{\\*\\fldinst { BARCODE \"}" +
             MergeFieldRtf("Zip") + "\\par \"\\\\u }}\\par "),
         "Dear \xABName\xBB { BARCODE \"\xABZip\xBB \"\\u }"},
        {"an empty result shows nothing", Rtf("A{\\field{\\*\\fldinst { PAGE }}{\\fldrslt }}B\\par "), "AB"},
        {"a postal bar code by the bars of its ZIP, with or without its picture",
         Rtf("{\\field{\\*\\fldinst { BARCODE \"1 Elm St\\par Boston 02134\" \\\\u }}{\\fldrslt "
             "{\\pict\\wmetafile8 0100}}}\\par {\\field{\\*\\fldinst BARCODE \"Austin 73301-1234\" "
             "\\\\u}}\\par "),
         "<32 bars> <52 bars>"},
        {"other bar codes by their results",
         Rtf("{\\field{\\*\\fldinst { BARCODE \"02134\" \\\\b }}{\\fldrslt 02134}}\\par "
             "{\\field{\\*\\fldinst { BARCODE \"Boston\" \\\\u }}{\\fldrslt }}\\par "),
         "02134 "},
        {"page and section breaks start sheets", Rtf("A\\page B\\par \\sect C\\par "), "A // B // C"},
        {"skipped destinations",
         Rtf("{\\info{\\title T}}{\\*\\unknown x}{\\header H}{\\pict\\picwgoal10 ab}Body\\par "), "Body"},
        {"damaged: groups left open, text after the end", "{\\rtf1 A\\par {\\b B", "A B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Outline(present::ReadSimpleDocument(c.rtf)), c.outline);
    }

    const present::SimpleDocument doc = present::ReadSimpleDocument(
        Rtf("\\paperw11906\\paperh16838\\margl567\\margt850 \\f0\\fs20 a{\\b b}{\\i\\fs32\\cf1 c}"
            "{\\ul\\f1 d}\\par\\qc e\\par\\pard\\qr f\\par "
            "\\trowd \\trleft100\\trgaph108\\trrh-1440\\clvertalc\\cellx3000\\cellx6000\\pard\\intbl x\\cell "
            "y\\cell "
            "\\row "));
    EXPECT_EQ(doc.paperWidth, 11906);
    EXPECT_EQ(doc.paperHeight, 16838);
    EXPECT_EQ(doc.marginLeft, 567);
    EXPECT_EQ(doc.marginTop, 850);
    EXPECT_EQ(doc.marginRight, 1800);  // the default where none is given
    ASSERT_EQ(doc.blocks.size(), 4u);
    const std::vector<present::DocRun>& runs = doc.blocks[0].paragraph.runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].face, "Arial");
    EXPECT_EQ(runs[0].halfPoints, 20);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[2].bold);
    EXPECT_TRUE(runs[2].italic);
    EXPECT_EQ(runs[2].halfPoints, 32);
    EXPECT_EQ(runs[2].color, QColor(255, 0, 0));
    EXPECT_TRUE(runs[3].underline);
    EXPECT_EQ(runs[3].face, "Courier New");
    EXPECT_EQ(doc.blocks[1].paragraph.align, 1);
    EXPECT_EQ(doc.blocks[2].paragraph.align, 2);
    const present::DocRow& row = doc.blocks[3].row;
    EXPECT_EQ(row.left, 100);
    EXPECT_EQ(row.gap, 108);
    EXPECT_EQ(row.height, -1440);
    ASSERT_EQ(row.cells.size(), 2u);
    EXPECT_EQ(row.cells[0].right, 3000);
    EXPECT_TRUE(row.cells[0].vcentre);
    EXPECT_FALSE(row.cells[1].vcentre);
}

TEST_F(WordDocumentView, LaysRowsOutAsGridsOnSheetsOfThePapersSize) {
    // Three rows of exactly 1 inch on a sheet 4 inches high with 1 inch margins: two fit.
    std::string body = "\\paperw6000\\paperh5760\\margl720\\margr720\\margt1440\\margb1440 ";
    for (const char* word : {"One", "Two", "Three"}) {
        body += std::string("\\trowd \\trrh-1440\\clvertalc\\cellx1500\\cellx3000\\pard\\intbl ") + word +
                "\\cell \\cell \\row ";
    }
    const present::DocumentSheets sheets(present::ReadSimpleDocument(Rtf(body)), 1.0, 8);
    EXPECT_EQ(sheets.SheetCount(), 2);
    EXPECT_EQ(sheets.SheetRect(0), QRectF(8, 8, 400, 384));
    EXPECT_EQ(sheets.SheetRect(1).top(), 8 + 384 + 8);
    ASSERT_EQ(sheets.Cells().size(), 6u);
    const auto& first = sheets.Cells()[0];
    EXPECT_EQ(first.text, "One");
    EXPECT_EQ(first.rect, QRectF(8 + 48, 8 + 96, 100, 96));
    EXPECT_EQ(sheets.Cells()[1].rect.left(), 8 + 48 + 100);
    EXPECT_EQ(sheets.Cells()[2].rect.top(), 8 + 96 + 96);
    EXPECT_EQ(sheets.Cells()[4].sheet, 1);
    EXPECT_EQ(sheets.Cells()[4].rect.top(), sheets.SheetRect(1).top() + 96);

    // The picture: the grid's lines in light grey, the vertically centred text inside its cell.
    QImage image(sheets.Size(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    sheets.Paint(p);
    p.end();
    EXPECT_EQ(image.pixelColor(8 + 48, 8 + 96 + 10), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(8 + 48 + 100, 8 + 96 + 10), QColor(192, 192, 192));
    const QRect ink = InkIn(image, QRect(8 + 50, 8 + 97, 96, 94));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.top(), 8 + 96 + 20);
    EXPECT_LT(ink.bottom(), 8 + 96 + 76);
}

TEST_F(WordDocumentView, LengthsAtTheIntLimitsAreBoundedAndManySheetsPaintOnlyWhatIsInView) {
    const present::SimpleDocument doc = present::ReadSimpleDocument(
        Rtf("\\paperw2147483647\\paperh2147483647\\margl2147483647\\margr2147483647\\margt2147483647"
            "\\margb-2147483648 \\trowd \\trleft-2147483648\\trgaph2147483647\\trrh-2147483648"
            "\\cellx2147483647\\pard\\intbl A\\cell B\\cell \\row \\page \\trowd \\trrh2147483647"
            "\\cellx-2147483648\\pard\\intbl C\\cell \\row "));
    EXPECT_EQ(doc.paperWidth, 1000000000);
    EXPECT_EQ(doc.marginLeft, 1000000000);
    EXPECT_EQ(doc.marginBottom, 0);
    ASSERT_EQ(doc.blocks.size(), 2u);
    const present::DocRow& row = doc.blocks[0].row;
    EXPECT_EQ(row.left, -1000000000);
    EXPECT_EQ(row.height, -1000000000);
    EXPECT_EQ(row.gap, 1000000000);
    ASSERT_EQ(row.cells.size(), 2u);
    EXPECT_EQ(row.cells[1].right, 1000000000 + 1440);  // a cell the row leaves undefined
    const present::DocumentSheets huge(doc, 1.0, 8);
    EXPECT_EQ(huge.SheetCount(), 2);
    EXPECT_GT(huge.SheetRect(1).top(), huge.SheetRect(0).bottom());
    EXPECT_GT(huge.Size().height(), 0);
    EXPECT_GT(huge.Size().width(), 0);
    for (const auto& cell : huge.Cells()) EXPECT_GE(cell.rect.height(), 0) << cell.text;

    // Thousands of sheets: the painting of the first screen records as much as for three.
    auto recorded = [](int pages) {
        std::string body = "A";
        for (int i = 1; i < pages; ++i) body += "\\page A";
        const present::DocumentSheets sheets(present::ReadSimpleDocument(Rtf(body + "\\par ")), 1.0, 8);
        EXPECT_EQ(sheets.SheetCount(), pages);
        EXPECT_GT(sheets.SheetRect(pages - 1).top(), 1000.0 * (pages - 1));
        QPicture picture;
        QPainter p(&picture);
        p.setClipRect(QRect(0, 0, 860, 600));
        sheets.Paint(p);
        p.end();
        return picture.size();
    };
    EXPECT_EQ(recorded(5000), recorded(3));
}

// The window follows the active document: a new label document pasted in, then the merge's
// result, each with its own window's title and its cells.
TEST_F(WordWindowTest, TheWindowFollowsTheActiveDocumentThroughAMerge) {
    app->Selection().TypeText("Dear Ann");
    forms::DoEvents();
    ASSERT_NE(present::WordProcessorWindow(), nullptr);
    EXPECT_EQ(present::WordProcessorWindow()->windowTitle(), "Microsoft Word - Document1");
    EXPECT_EQ(ShownCells(), "");

    word::Document main = LabelMainDocument();
    forms::DoEvents();
    EXPECT_EQ(present::WordProcessorWindow()->windowTitle(),
              QString::fromStdString("Microsoft Word - " + main.Name()));
    EXPECT_EQ(ShownCells(), "\xABName\xBB|<Next Record>\xABName\xBB");

    MergeNames(main, "Ann\r\nBob\r\nCyd\r\n");
    forms::DoEvents();
    const std::string result = app->ActiveDocument().Name();
    ASSERT_NE(result, main.Name());
    EXPECT_EQ(present::WordProcessorWindow()->windowTitle(),
              QString::fromStdString("Microsoft Word - " + result));
    EXPECT_EQ(ShownCells(), "Ann|Bob|Cyd|");
    EXPECT_EQ(present::WordProcessorSheets()->SheetCount(), 2);  // a sheet of two labels each

    // The merge's result closed: the label document shows again.
    app->ActiveDocument().Close(word::wdDoNotSaveChanges);
    forms::DoEvents();
    EXPECT_EQ(ShownCells(), "\xABName\xBB|<Next Record>\xABName\xBB");
}

// The rows of a place of an image that hold ink, as bands of rows one after the other (a line
// of text, a row of bars), top to bottom.
std::vector<std::pair<int, int>> InkBands(const QImage& image, const QRect& place) {
    std::vector<std::pair<int, int>> bands;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        if (InkIn(image, QRect(place.left(), y, place.width(), 1)).isEmpty()) continue;
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    return bands;
}

// The bars drawn in a band of an image, left to right, as 'F' (full) and 'H' (half): each
// column of ink reaching the band's bottom is a bar, full when it is as tall as the tallest.
std::string BarsIn(const QImage& image, const QRect& band) {
    std::vector<int> heights;
    bool inBar = false;
    for (int x = band.left(); x <= band.right(); ++x) {
        const QRect ink = InkIn(image, QRect(x, band.top(), 1, band.height()));
        const bool bar = !ink.isEmpty() && ink.bottom() == band.bottom();
        if (bar && !inBar) heights.push_back(0);
        if (bar) heights.back() = std::max(heights.back(), ink.height());
        inBar = bar;
    }
    const int tallest = heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
    std::string bars;
    for (int h : heights) bars += h * 4 > tallest * 3 ? 'F' : 'H';
    return bars;
}

// A label of a merge with a POSTNET bar code, as the builder makes it: the BARCODE field of the
// street and ZIP above four address lines, on a label an inch high; merged with one record (words
// without descenders, so that each line is one band of ink even at half size).
void MergePostnetLabel(word::Application& app) {
    word::Document main = app.MailingLabel().CreateNewDocument();
    app.Selection().WholeStory();
    app.Selection().Delete(word::wdCharacter, 1);
    sys::ClipboardClear();
    sys::ClipboardSetText(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
        "\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720 "
        "\\sectd \\trowd \\trgaph30\\trrh-1440\\cellx3780\\pard\\intbl\\f0\\fs24 "
        "{\\field{\\*\\fldinst { BARCODE \"}" +
            MergeFieldRtf("Street") + "\\par " + MergeFieldRtf("Zip") + "\\par \"\\\\u  }}\\par " +
            MergeFieldRtf("Name") + "\\par " + MergeFieldRtf("Company") + "\\par " + MergeFieldRtf("Street") +
            "\\par " + MergeFieldRtf("Town") + " " + MergeFieldRtf("Zip") + "\\cell \\row \\pard \\par }",
        sys::CF_RTF);
    app.Selection().Paste();
    main.MailMerge().SetMainDocumentType(word::wdMailingLabels);
    testsupport::WriteMachineFile("C:\\Data\\people.csv",
                                  "Name,Company,Street,Town,Zip\r\n"
                                  "Ada Lovelace,Mathematic Works,1 Abbot Road,Princeton NJ,08540\r\n");
    word::OpenDataSourceArgs args;
    args.Name = "C:\\Data\\people.csv";
    main.MailMerge().OpenDataSource(args);
    main.MailMerge().Execute();
}

// After a merge with a POSTNET bar code the window shows the field's result, the ZIP's bars, in
// the field's place, never its code; so the five lines of the label (the bars and four address
// lines) all stand inside the label, in the window and in the print preview's simple view.
TEST_F(WordWindowTest, AMergedPostnetLabelShowsItsBarsAndEveryAddressLineInsideTheLabel) {
    MergePostnetLabel(*app);
    forms::DoEvents();
    const present::DocumentSheets* sheets = present::WordProcessorSheets();
    ASSERT_NE(sheets, nullptr);
    ASSERT_FALSE(sheets->Cells().empty());
    const auto& label = sheets->Cells()[0];
    EXPECT_EQ(label.text, "Ada Lovelace\r\nMathematic Works\r\n1 Abbot Road\r\nPrinceton NJ 08540");
    QImage image(sheets->Size(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    sheets->Paint(p);
    p.end();
    image.save(QString::fromStdString(std::string(KELTO_BINARY_DIR) + "/word-postnet-label.png"));
    const QRect inside = label.rect.toAlignedRect().adjusted(2, 1, -2, -1);
    const std::vector<std::pair<int, int>> bands = InkBands(image, inside);
    ASSERT_EQ(bands.size(), 5u);
    EXPECT_TRUE(InkIn(image, QRect(inside.left(), inside.bottom() + 2, inside.width(), 40)).isEmpty());
    const QRect bars(inside.left(), bands[0].first, inside.width(), bands[0].second - bands[0].first + 1);
    const testsupport::PostnetReading read = testsupport::ReadPostnetBars(BarsIn(image, bars));
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.digits, "085403");

    // The preview's simple view (without LibreOffice) at half size: the same five lines in the label.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    app->ActiveDocument().PrintPreview();
    present::Sync();
    setenv("PATH", path.c_str(), 1);
    ASSERT_NE(present::WordPreviewWindow(), nullptr);
    const QImage shown = present::WordPreviewWindow()->grab().toImage();
    shown.save(QString::fromStdString(std::string(KELTO_BINARY_DIR) + "/word-postnet-preview.png"));
    // Half an inch margins at half size: the label starts 24 pixels into the sheet, 16 into the window.
    const QRect previewed(16 + 24 + 2, 16 + 24 + 1, 3780 / 30 - 4, 48 - 2);
    EXPECT_EQ(InkBands(shown, previewed).size(), 5u);
    EXPECT_TRUE(
        InkIn(shown, QRect(previewed.left(), previewed.bottom() + 2, previewed.width(), 20)).isEmpty());
    ClosePreview();
}

// Without LibreOffice the preview shows the simple view's sheets, and says why.
TEST_F(WordWindowTest, WithoutLibreOfficeThePreviewShowsTheSimpleView) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    app->Selection().TypeText("Dear Ann");
    app->ActiveDocument().PrintPreview();
    present::Sync();
    setenv("PATH", path.c_str(), 1);
    QWidget* preview = present::WordPreviewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Microsoft Word - Document1 (Preview)");
    EXPECT_EQ(present::WordPreviewPages(), 0);
    const QImage shown = preview->grab().toImage();
    // A white sheet at half size (16 pixels in), its text inside the margins (1800 x 1440
    // twips: 60 x 48 pixels at half size).
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::white));
    const QRect ink = InkIn(shown, QRect(16, 16, 284, 184));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 16 + 60);
    EXPECT_GE(ink.top(), 16 + 48);

    ClosePreview();
    EXPECT_EQ(present::WordPreviewWindow(), nullptr);
}

// Records whether Qt blocks a window's input behind a modal dialog.
class BlockWatch : public QObject {
public:
    bool blocked = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowBlocked) blocked = true;
        if (e->type() == QEvent::WindowUnblocked) blocked = false;
        return false;
    }
};

// The person closes the preview's own window (its close box, the window manager's close). While
// the box about the preview asks, its modality leaves the window out, so the close reaches it
// and answers the box as Close Preview does; before the box asks, the close ends the preview at
// once and no box comes. Either way the preview ends and its window goes.
TEST_F(WordWindowTest, ClosingThePreviewsWindowEndsThePreviewAsClosePreviewDoes) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    present::UseInteractiveOperator();
    app->Selection().TypeText("Dear Ann");
    for (const bool boxFirst : {true, false}) {
        SCOPED_TRACE(boxFirst ? "while the box asks" : "before the box asks");
        setenv("PATH", "/nonexistent", 1);  // the simple view: no LibreOffice to wait for
        app->ActiveDocument().PrintPreview();
        present::Sync();
        setenv("PATH", path.c_str(), 1);
        QWidget* preview = present::WordPreviewWindow();
        ASSERT_NE(preview, nullptr);
        BlockWatch watch;
        preview->installEventFilter(&watch);
        int boxes = 0, ticks = 0;
        bool blockedByBox = false;
        QString question;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            if (++ticks == 1) {
                ++boxes;
                blockedByBox = watch.blocked;
                if (auto* label = box->findChild<QLabel*>("question")) question = label->text();
                QCloseEvent close;
                QApplication::sendEvent(preview->windowHandle(), &close);
            } else if (ticks > 200) {
                box->close();  // the close did not answer it: the test goes on
            }
        });
        timer.start(5);
        if (!boxFirst) preview->close();
        for (int i = 0; i < 4; ++i) forms::DoEvents();
        EXPECT_EQ(boxes, boxFirst ? 1 : 0);
        EXPECT_FALSE(blockedByBox);
        EXPECT_EQ(question.contains("Close it to go on"), boxFirst) << question.toStdString();
        EXPECT_LE(ticks, 200) << "the box stayed";
        EXPECT_EQ(word::PreviewWindow(), 0u);
        EXPECT_FALSE(app->PrintPreview());
        EXPECT_EQ(present::WordPreviewWindow(), nullptr);
    }
}

// While a page is up the word processor's window is locked: its close box does nothing (the
// window stays where it is) but bring it to the front, which the program's watch answers with
// its page. Unlocked, the close box closes the word processor, asking to save the document.
TEST_F(WordWindowTest, LockedItsCloseBoxDoesNothingUnlockedItClosesTheWordProcessor) {
    app->Selection().TypeText("Dear Ann");
    const sys::HWND page = sys::CreateWindow({.className = "ThunderRT6FormDC", .title = "Page"});
    const sys::HWND main = word::WordMainWindow();
    sys::EnableWindow(main, false);
    sys::SetForegroundWindow(page);
    Settle();
    QWidget* window = present::WordProcessorWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isEnabled());
    const QRect place = window->geometry();

    window->close();
    EXPECT_TRUE(window->isVisible());
    Settle();
    EXPECT_EQ(present::WordProcessorWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), place);
    EXPECT_TRUE(word::WordRunning());
    EXPECT_EQ(sys::GetForegroundWindow(), main);
    EXPECT_TRUE(op::History().empty());

    sys::EnableWindow(main, true);
    Settle();
    EXPECT_TRUE(window->isEnabled());
    op::QueueMsgBoxAnswer(forms::vbCancel, "Document1");
    window->close();
    Settle();
    EXPECT_TRUE(word::WordRunning());
    EXPECT_TRUE(window->isVisible());
    op::QueueMsgBoxAnswer(forms::vbNo, "Document1");
    window->close();
    Settle();
    EXPECT_FALSE(word::WordRunning());
    EXPECT_EQ(present::WordProcessorWindow(), nullptr);
    EXPECT_TRUE(word::SavedDocuments().empty());
}

}  // namespace
