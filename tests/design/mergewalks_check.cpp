// scratch
#include <gtest/gtest.h>
#include "design/frm06.h"
#include "design/DesignPages.h"
#include "platform/editor/ter.h"
#include "tests/barcode/barcode_picture.h"
#include "tests/design/mergewalks_support.h"
#include "tests/support/temp_dir.h"
using namespace mergewalks;
using namespace kelto;
namespace {
class MergeWalks : public MergeWalkTest {};
TEST_F(MergeWalks, Csv) {
    WalkFile("merge_csv.txt", [] {
        const ter::Model& doc = OneLabelPage().TER[1].Kit().doc;
        for (const auto& ch : doc.Chars()) if (ch.c == ter::kPictureChar) {
            const ter::Picture* p = doc.PictureOf(doc.Font(ch.font).picture);
            auto r = testsupport::ReadBarCodePicture(p->data);
            std::cout << "PIC " << r.problem << " " << r.digits << "\n";
        }
    });
    std::string doc = Document();
    testsupport::WriteHostFile("/tmp/pn/csv.rtf", doc);
    for (auto& l : MergedLabels(doc)) {
        std::cout << "LABEL bc=" << l.barcode << " [" << l.barcodeAddress << "] bars=" << l.bars << "\n";
        for (auto& x : l.lines) std::cout << "   " << x << "\n";
    }
}
}
