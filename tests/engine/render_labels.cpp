// Label documents rendered by a real word processor: every layout of the builder, and own merges
// of several sheets, is built for one installed product with a distinct word in every label,
// converted to PDF by LibreOffice, and each word's box (pdftotext -bbox) must lie inside its
// label on the sheet, on the expected page, with no page more than expected.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "engine/Products.h"
#include "engine/builder/RTF.h"
#include "engine/builder/RTF_Mrg.h"
#include "platform/editor/editor.h"
#include "tests/engine/test_rtf_support.h"

using namespace kelto;

namespace {

constexpr double kTolerance = 0.03;  // inches

struct Rect {
    double left, top, right, bottom;  // inches from the page's top left corner
};

// A word printed once in each of rects; anchored: the text starts at the rectangle's top left
// corner (top-aligned, left-aligned text), else it only has to lie inside.
struct Expect {
    std::string word;
    int page;  // 1-based
    std::vector<Rect> rects;
    bool anchored = true;
    std::vector<int> pages = {};  // the page of each rectangle, when they are not all on `page`

    int PageOf(std::size_t k) const { return pages.empty() ? page : pages[k]; }
};

struct Case {
    std::string name;
    std::string document;
    std::vector<Expect> expects;
    int pages = 1;
};

struct Word {
    int page;
    std::string text;
    double xMin, yMin, xMax, yMax;  // points
};

bool HaveTool(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Every product of an installed product file, in the file's order.
std::vector<LabelLayout> InstalledProducts(const std::string& file) {
    std::string bytes =
        testsupport::ReadHostFile(std::string(KELTO_BINARY_DIR) + "/install/products/" + file);
    std::vector<LabelLayout> products;
    for (std::size_t at = 310; at + 310 <= bytes.size(); at += 310)
        products.push_back(UnpackLayout(std::string_view(bytes).substr(at, 310)));
    return products;
}

LabelLayout InstalledProduct(const std::string& file, const std::string& code) {
    for (const LabelLayout& l : InstalledProducts(file)) {
        if (TrimFixed(l.Code) == code) return l;
    }
    ADD_FAILURE() << code << " is not in " << file;
    return {};
}

// One paragraph of text in Arial of the size (half-points).
std::string LabelText(const std::string& word, int halfPoints = 16) {
    return rtftest::EditorText("\\plain\\f0\\fs" + std::to_string(halfPoints) + " " + word + "\\par");
}

std::string Word3(const char* prefix, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%03d", prefix, n);
    return buf;
}

// The text area (the label less its inner margins) of the label in row r, column c (from 1)
// of a layout, shifted by (dx, dy).
Rect TextArea(const LabelLayout& l, int r, int c, double dx = 0, double dy = 0) {
    double left = l.LeftMargin + (c - 1) * l.HorzPitch + dx;
    double top = l.TopMargin + (r - 1) * l.VertPitch + dy;
    return {left + l.InnerLeft, top + l.InnerTop, left + l.LabelWidth - l.InnerRight,
            top + l.LabelHeight - l.InnerBottom};
}

bool Inside(const Word& w, const Rect& r) {
    const double t = kTolerance;
    return w.xMin / 72 >= r.left - t && w.xMax / 72 <= r.right + t && w.yMin / 72 >= r.top - t &&
           w.yMax / 72 <= r.bottom + t;
}

bool AtTopLeft(const Word& w, const Rect& r) {
    const double t = kTolerance;
    return std::fabs(w.xMin / 72 - r.left) <= t && std::fabs(w.yMin / 72 - r.top) <= t;
}

std::string Describe(const Word& w) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "page %d at (%.3f, %.3f)-(%.3f, %.3f) in", w.page, w.xMin / 72,
                  w.yMin / 72, w.xMax / 72, w.yMax / 72);
    return buf;
}

std::vector<Word> ReadWords(const std::string& bboxHtml) {
    std::vector<Word> words;
    std::regex wordRe(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int page = 0;
    std::istringstream in(bboxHtml);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, wordRe))
            words.push_back({page, m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return words;
}

int CountPages(const std::string& bboxHtml) {
    int pages = 0;
    for (auto at = bboxHtml.find("<page "); at != std::string::npos; at = bboxHtml.find("<page ", at + 1))
        ++pages;
    return pages;
}

class Render : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rtftest::LoadTexts();
        if (!HaveTool("soffice") || !HaveTool("pdftotext"))
            GTEST_SKIP()
                << "LibreOffice (soffice) and pdftotext are needed: apt-get install libreoffice-writer-nogui "
                   "poppler-utils fonts-liberation2";
        if (!std::filesystem::exists(std::string(KELTO_BINARY_DIR) + "/install/products/KTUSENG.DAT"))
            GTEST_SKIP() << "the product data files are not built";
    }

    // Chooses the product as the pages do and sets the paper and feed values.
    LabelLayout Choose(const std::string& file, const std::string& code) {
        gProductFile = file;
        gLayout = InstalledProduct(file, code);
        gDuplicateLabels = (gLayout.Flags & kFlagDuplicate) != 0;
        gFrameLayout = (gLayout.Flags & kFlagFrames) != 0;
        ComputeCenterOffset();
        return gLayout;
    }

    void ResetChoices() {
        gWizPath = 2;
        gTabMode = gFrameLayout = gDuplicateLabels = gRALabel = gTentCard = gMiniSheets = false;
        gMultVertCtrIndex.clear();
        gFeedOffset = gFeedWidthDiff = 0;
    }

    // A table of labels: one word per label, rows of every grid top to bottom.
    Case Table(const std::string& name, const LabelLayout& l, double dx, double dy, int grids = 1,
               double gridStep = 0, int halfPoints = 16) {
        Case c{name, "", {}};
        std::string texts;
        int n = 0;
        for (int g = 0; g < grids; ++g) {
            for (int r = 1; r <= l.Down; ++r) {
                for (int col = 1; col <= l.Across; ++col) {
                    std::string word = Word3("Q", ++n);
                    texts += LabelText(word, halfPoints) + std::string(1, '\0');
                    c.expects.push_back({word, 1, {TextArea(l, r, col, dx, dy + g * gridStep)}});
                }
            }
        }
        c.document = RTF_MakeLabel(l, "", texts, "", "", false);
        return c;
    }

    // Return-address labels (gRALabel set): a return address and an address in every label.
    Case ReturnAddress(const std::string& name, const LabelLayout& l, int halfPoints = 16) {
        Case c{name, "", {}};
        std::string from, to;
        int n = 0;
        for (int r = 1; r <= l.Down; ++r) {
            for (int col = 1; col <= l.Across; ++col) {
                ++n;
                from += LabelText(Word3("R", n), halfPoints) + std::string(1, '\0');
                to += LabelText(Word3("A", n), halfPoints) + std::string(1, '\0');
                // The return address in the upper part of the text area, the address in the
                // lower part, the part gap between them.
                Rect area = TextArea(l, r, col);
                double part = (area.bottom - area.top - l.PartGap) / 2;
                c.expects.push_back({Word3("R", n), 1, {{area.left, area.top, area.right, area.top + part}}});
                c.expects.push_back(
                    {Word3("A", n), 1, {{area.left, area.bottom - part, area.right, area.bottom}}});
            }
        }
        c.document = RTF_MakeLabel(l, from, to, "", "", false);
        return c;
    }

    // A tab page (gTabMode set): one tab title a page, each where its tab lies.
    Case Tabs(const std::string& name, const LabelLayout& l, int halfPoints = 16) {
        Case c{name, "", {}, l.Down};
        std::string texts;
        for (int i = 1; i <= l.Down; ++i) {
            texts += LabelText(Word3("Tab", i), halfPoints) + std::string(1, '\0');
            // The box reaches 0.02 inch past the tab's text area at both ends.
            Rect area = TextArea(l, i, 1);
            area.top -= 0.02, area.bottom += 0.02;
            c.expects.push_back({Word3("Tab", i), i, {area}, false});
        }
        c.document = RTF_MakeLabel(l, "", texts, "", "", false);
        return c;
    }

    // The own merge of `records` records (names M001, M002, ...) on the chosen product, every
    // sheet on a page of its own: one record a label, or one a pair of neighbouring labels
    // when each label is printed twice; with a return-address part, the same sender R
    // above every address.
    Case Merged(const std::string& name, const LabelLayout& l, int records) {
        Case c{name, "", {}};
        std::string csv = "Name\r\n";
        for (int i = 1; i <= records; ++i) csv += Word3("M", i) + "\r\n";
        testsupport::WriteMachineFile("C:\\data\\list.csv", csv);
        EXPECT_NE(RTF_MrgOpen("C:\\data\\list.csv"), 0);
        const std::string from = gRALabel ? LabelText("R") : "";
        RTF_MakeLabel(l, from, LabelText("\\'abName\\'bb"), "", "", true);
        c.document = testsupport::ReadMachineFile(RTF_MrgOutputPath());
        RTF_MrgClose();

        const int perLabel = gDuplicateLabels ? 2 : 1;
        const int perSheet = l.Across * l.Down;
        c.pages = (records * perLabel + perSheet - 1) / perSheet;
        Expect sender{"R", 0, {}};
        for (int k = 0; k < c.pages * perSheet; ++k) {  // every label of every sheet
            const int page = k / perSheet + 1, at = k % perSheet;
            Rect area = TextArea(l, at / l.Across + 1, at % l.Across + 1);
            if (gRALabel) {  // the sender in the upper part, the address in the lower part
                double part = (area.bottom - area.top - l.PartGap) / 2;
                sender.rects.push_back({area.left, area.top, area.right, area.top + part});
                sender.pages.push_back(page);
                area.top = area.bottom - part;
            }
            const int record = k / perLabel;
            if (record >= records) continue;
            if (k % perLabel == 0) c.expects.push_back({Word3("M", record + 1), page, {}});
            c.expects.back().rects.push_back(area);
        }
        if (gRALabel) c.expects.push_back(sender);
        return c;
    }

    // Renders every case's document (one conversion for all) and checks where its words lie.
    static void RenderAndCheck(const std::vector<Case>& cases) {
        testsupport::TempDir dir;
        std::string files;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            std::string path = dir.file("doc" + std::to_string(i) + ".rtf");
            testsupport::WriteHostFile(path, cases[i].document);
            files += " '" + path + "'";
        }
        std::string convert = "cd '" + dir.path() + "' && soffice -env:UserInstallation=file://" +
                              dir.path() + "/profile --headless --convert-to pdf --outdir '" + dir.path() +
                              "'" + files + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(convert.c_str()), 0);

        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            std::string pdf = dir.file("doc" + std::to_string(i) + ".pdf");
            std::string html = dir.file("doc" + std::to_string(i) + ".html");
            ASSERT_EQ(std::system(("pdftotext -bbox '" + pdf + "' '" + html + "'").c_str()), 0);
            std::string bbox = testsupport::ReadHostFile(html);
            EXPECT_EQ(CountPages(bbox), c.pages);
            auto words = ReadWords(bbox);
            for (const auto& e : c.expects) {
                std::vector<const Word*> found;
                for (const auto& w : words) {
                    if (w.text == e.word) found.push_back(&w);
                }
                ASSERT_EQ(found.size(), e.rects.size()) << e.word;
                // Each printed copy lies in a rectangle of its own.
                std::vector<bool> used(e.rects.size(), false);
                for (const Word* w : found) {
                    bool placed = false;
                    for (std::size_t k = 0; k < e.rects.size() && !placed; ++k) {
                        if (used[k] || w->page != e.PageOf(k) || !Inside(*w, e.rects[k]) ||
                            (e.anchored && !AtTopLeft(*w, e.rects[k])))
                            continue;
                        used[k] = placed = true;
                    }
                    EXPECT_TRUE(placed) << e.word << " is on " << Describe(*w) << ", expected on page "
                                        << e.PageOf(0) << " at (" << e.rects[0].left << ", " << e.rects[0].top
                                        << ")-(" << e.rects[0].right << ", " << e.rects[0].bottom << ")";
                }
            }
        }
    }
};

TEST_F(Render, EveryLabelLandsInItsRectangle) {
    std::vector<Case> cases;

    {  // The label table: 3 x 10 address labels.
        ResetChoices();
        LabelLayout l = Choose("KTUSENG.DAT", "KP-1030");
        cases.push_back(Table("table", l, 0, 0));
    }
    {  // Printer feed: a 4-inch card centred on letter paper, manual feed.
        ResetChoices();
        LabelLayout l = Choose("KTUSENG.DAT", "KP-3400");
        ASSERT_EQ(gFeedOffset, 2.25f);
        cases.push_back(Table("feed", l, gFeedOffset, 0));
    }
    {  // Landscape index cards.
        ResetChoices();
        LabelLayout l = Choose("KTUSENG.DAT", "KP-3390");
        ASSERT_TRUE(gLandscape);
        cases.push_back(Table("landscape", l, gFeedWidthDiff, gFeedOffset));
    }
    {  // Mini sheets: the grid twice, the second one half a sheet lower.
        ResetChoices();
        LabelLayout l = Choose("KTUSENG.DAT", "KP-3380");
        gMiniSheets = true;
        cases.push_back(Table("mini sheets", l, 0, 0, 2, l.SheetHeight / 2));
    }
    {  // Frame layout (A4 badge inserts). LibreOffice places a table at the page margins
       // whatever frame-position words its paragraphs carry (the word processor the document
       // is made for puts it in the frame), so here the words only have to lie in their labels.
        ResetChoices();
        LabelLayout l = Choose("KTA4ENG.DAT", "KP-A3460");
        ASSERT_TRUE(gFrameLayout);
        Case c = Table("frames", l, 0, 0);
        for (auto& e : c.expects) e.anchored = false;
        cases.push_back(c);
    }
    {  // Return-address labels whose inner top and bottom margins differ.
        ResetChoices();
        LabelLayout l = Choose("KTUSENG.DAT", "KP-1040");
        ASSERT_NE(l.InnerTop, l.InnerBottom);
        gRALabel = true;
        cases.push_back(ReturnAddress("return address", l));
    }
    {  // Tent cards: each card's text twice, one in each panel, turned each way.
        ResetChoices();
        LabelLayout l = Choose("KTUSENG.DAT", "KP-5305");
        gTentCard = true;
        LabelLayout t = l;
        ConvertProductLayout(t);
        Case c{"tent card", "", {}};
        std::string texts;
        for (int card = 1; card <= t.Across; ++card) {
            std::string word = Word3("T", card);
            texts += LabelText(word) + std::string(1, '\0');
            // One panel each, the text turned in it.
            Rect first = TextArea(t, 1, 2 * card - 1), second = TextArea(t, 1, 2 * card);
            c.expects.push_back({word, 1, {first, second}, false});
        }
        c.document = RTF_MakeLabel(l, "", texts, "", "", false);
        cases.push_back(c);
    }
    {  // Tab dividers: one tab title a page, each where its tab lies.
        ResetChoices();
        LabelLayout l = Choose("KTUSENG.DAT", "KP-7105");
        gTabMode = true;
        gWizPath = 4;
        cases.push_back(Tabs("tabs", l));
    }

    // The own merge: three sheets, the last one part filled, each on a page of its own.
    {  // 3 x 10 labels filled down to the product's bottom margin.
        ResetChoices();
        gWizPath = 1;
        LabelLayout l = Choose("KTUSENG.DAT", "KP-1030");
        cases.push_back(Merged("merge", l, 2 * 30 + 7));
    }
    {  // Each record in two neighbouring labels.
        ResetChoices();
        gWizPath = 1;
        LabelLayout l = Choose("KTUSENG.DAT", "KP-3610");
        ASSERT_TRUE(gDuplicateLabels);
        cases.push_back(Merged("merge, each label twice", l, 2 * 5 + 3));
    }
    {  // A return address above every merged address.
        ResetChoices();
        gWizPath = 1;
        LabelLayout l = Choose("KTUSENG.DAT", "KP-1040");
        gRALabel = true;
        cases.push_back(Merged("merge, return address", l, 2 * 10 + 3));
    }

    RenderAndCheck(cases);
}

// Every product of both product files, chosen as the pages choose it, its text in the
// product's font size: the plain sheet (the tab page for tab dividers), both grids of mini
// sheets, and the return-address part: every label's text lies inside its label's text area.
TEST_F(Render, EveryProductsTextStaysInsideItsLabels) {
    std::vector<Case> cases;
    for (const char* file : {"KTUSENG.DAT", "KTA4ENG.DAT"}) {
        for (const LabelLayout& product : InstalledProducts(file)) {
            const std::string code = TrimFixed(product.Code);
            ResetChoices();
            LabelLayout l = Choose(file, code);
            const int size = static_cast<int>(l.FontSize * 2);
            Case c;
            if (l.LabelKind == 6) {  // tab dividers
                gTabMode = true;
                gWizPath = 4;
                c = Tabs(code + " tab page", l, size);
            } else {
                // LibreOffice lays a frame layout's table out at the page margins, not in its
                // frame (see the frames case above): frame products are checked as the plain
                // sheet, where the table stands where the labels are.
                gFrameLayout = false;
                const double dx = gLandscape ? gFeedWidthDiff : gFeedOffset,
                             dy = gLandscape ? gFeedOffset : 0;
                c = Table(code, l, dx, dy, 1, 0, size);
            }
            cases.push_back(c);
            if (l.QuestionBits & kAskMiniSheets) {
                gMiniSheets = true;
                cases.push_back(Table(code + " mini sheets", l, 0, 0, 2, l.SheetHeight / 2, size));
                gMiniSheets = false;
            }
            if (l.QuestionBits & kAskReturnAddress) {
                gRALabel = true;
                cases.push_back(ReturnAddress(code + " return address", l, size));
                gRALabel = false;
            }
        }
    }
    for (auto& c : cases) {
        for (auto& e : c.expects) e.anchored = false;
    }
    RenderAndCheck(cases);
}

// Text typed in an editor under a keyboard's character set (Greek 161, Cyrillic 204; the
// bytes are that code page's) prints as the letters typed; text typed under the ANSI set
// stays as it was.
TEST_F(Render, TypedGreekAndCyrillicPrintAsTyped) {
    ResetChoices();
    LabelLayout l = Choose("KTUSENG.DAT", "KP-1030");
    struct Typed {
        int charset;
        std::string bytes, printed;  // printed: UTF-8
    };
    const Typed typed[] = {{161, "\xE1\xE2\xE3\xE4", "\u03B1\u03B2\u03B3\u03B4"},
                           {204, "\xC6\xF3\xEA", "\u0416\u0443\u043A"},
                           {0, "Caf\xE9", "Caf\u00E9"}};
    Case c{"typed under character sets", "", {}};
    std::string texts;
    int n = 0;
    for (const Typed& t : typed) {
        ter::Editor e;
        e.charset = t.charset;
        e.TypeText(t.bytes);
        texts += e.WholeRtf() + std::string(1, '\0');
        ++n;
        c.expects.push_back({t.printed, 1, {TextArea(l, 1, n)}, false});
    }
    c.document = RTF_MakeLabel(l, "", texts, "", "", false);
    RenderAndCheck({c});
}

}  // namespace
