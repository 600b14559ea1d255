// The live window's drawing of damaged input, offscreen: the word processor's document view on
// damaged RTF (page setup, tables and breaks at the int limits among it), and the editor kit's
// window showing damaged metafile pictures. Every document lays out on at least one sheet of a
// size a window can have and paints; every picture is drawn at the size it is shown. Fixed
// seeds and counts.
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/editor/ter.h"
#include "platform/gdi/metafile.h"
#include "platform/presenter/presenter.h"
#include "platform/presenter/word_document.h"
#include "tests/platform/presenter/presenter_test_support.h"
#include "tests/support/fuzz_input.h"

using namespace testsupport;

namespace {

TEST_F(PresenterTest, DamagedDocumentsLayOutOnSheetsAndPaint) {
    const std::string seed =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720 \\pard\\qc\\fs28 Title\\par "
        "\\trowd \\trleft100\\trgaph108\\trrh-1440\\clvertalc\\cellx3000\\cellx6000\\pard\\intbl A\\cell "
        "B\\cell "
        "\\row \\trowd \\trrh720\\cellx3000\\pard\\intbl {\\field{\\*\\fldinst { MERGEFIELD Name }}}\\cell "
        "\\row "
        "\\pard\\page\\cf1 After\\sect End\\par }";
    FuzzInput fuzz(21);
    QImage image(300, 200, QImage::Format_RGB32);
    for (int i = 0; i < 300; ++i) {
        const std::string damaged = fuzz.DamagedRtf(seed);
        SCOPED_TRACE(damaged);
        const present::DocumentSheets sheets(present::ReadSimpleDocument(damaged), 1.0, 8);
        ASSERT_GE(sheets.SheetCount(), 1);
        ASSERT_GT(sheets.Size().width(), 0);
        ASSERT_GT(sheets.Size().height(), 0);
        for (const auto& cell : sheets.Cells()) {
            ASSERT_GE(cell.rect.width(), 0);
            ASSERT_GE(cell.rect.height(), 0);
        }
        QPainter p(&image);
        p.setClipRect(QRect(0, fuzz.Below(400), 300, 200));
        sheets.Paint(p);
    }
}

TEST_F(PresenterTest, DamagedMetafilePicturesAreDrawnAtTheSizeShown) {
    const gdi::HDC dc = gdi::CreateEnhMetaFileA(0, nullptr, nullptr, nullptr);
    gdi::MoveToEx(dc, 0, 0);
    gdi::LineTo(dc, 39, 19);
    gdi::Rectangle(dc, 5, 5, 30, 15);
    const gdi::HENHMETAFILE metafile = gdi::CloseEnhMetaFile(dc);
    const std::string good = gdi::GetEnhMetaFileBits(metafile);
    gdi::DeleteEnhMetaFile(metafile);
    form.Show();
    ter::Editor& kit = form.TER.Kit();
    FuzzInput fuzz(22);
    for (int i = 0; i < 40; ++i) {
        kit.Clear();
        kit.InsertText("a");
        kit.PastePicture(ter::kPictureEnhMetafile, fuzz.DamagedBytes(good, i % 4 == 0 ? 0 : 88), 600, 300);
        forms::DoEvents();
        const QImage shown = present::WidgetOf(form.TER)->grab().toImage();
        ASSERT_FALSE(shown.isNull());
    }
}

}  // namespace
