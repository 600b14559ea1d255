#include "pages/PageFlow.h"

#include "engine/PageState.h"
#include "engine/Products.h"

namespace kelto {

namespace {

// The questions the page can ask: the bits 1 to 16; any bit above them is ignored.
constexpr int kAllQuestions =
    kAskMiniSheets | kAskOrientation | kAskReturnAddress | kAskTentCard | kAskFoldedCard;

bool OneLabelPath() { return gWizPath == 0 || gWizPath == 1; }

// Where the road of the current creation method goes back to from the printer-feed page (and
// from the finish page when there is no feed page).
PageId LastLabelPage() {
    if (gWizPath == 2) return PageId::frm10;
    if (gWizPath == 4) return gTabMode ? PageId::frm12 : PageId::frm13;
    return PageId::frm06;
}

// Back into the questions page (from its last question), else to the product page.
PageId BackBeforeMethod() {
    if (ProductHasQuestions()) {
        gQuestionsForward = false;
        return PageId::frm18;
    }
    return PageId::frm02;
}

// Leaving a label page forwards: the printer-feed page when the feed test holds, else the end.
PageId FeedOrFinish() { return FeedTest() ? PageId::frm14 : PageId::frm07; }

}  // namespace

const char* PageName(PageId page) {
    static const char* const names[] = {"frm01",
                                        "frm02",
                                        "frm18",
                                        "frm03",
                                        "frm04",
                                        "frm08",
                                        "frm16",
                                        "frm05",
                                        "frm09",
                                        "frm15",
                                        "frm06",
                                        "frm10",
                                        "frm12",
                                        "frm13",
                                        "frm14",
                                        "frm07",
                                        "Stay",
                                        "NextQuestion",
                                        "PreviousQuestion",
                                        "End"};
    return names[static_cast<int>(page)];
}

bool ProductHasQuestions() { return (gLayout.QuestionBits & kAllQuestions) != 0; }
bool ProductHasCreationPage() { return (gLayout.Flags & kFlagNoCreationPage) == 0; }
bool ProductIsTabKind() { return gLayout.LabelKind == 6; }
bool FeedTest() { return ComputeCenterOffset(); }

PageId Flow_frm01_Next() { return PageId::frm02; }

PageId Flow_frm02_Next() {
    if (ProductHasQuestions()) {
        gQuestionsForward = true;
        return PageId::frm18;
    }
    if (!ProductHasCreationPage()) {
        gWizPath = 3;
        return PageId::frm06;
    }
    return PageId::frm03;
}

PageId Flow_frm02_Back() { return PageId::frm01; }

PageId Flow_frm18_Next(bool lastQuestion) {
    if (!lastQuestion) return PageId::NextQuestion;
    if (ProductHasCreationPage()) return PageId::frm03;
    if (ProductIsTabKind()) {
        gWizPath = 4;
        gTabMode = true;
        return PageId::frm12;
    }
    gWizPath = 3;
    return PageId::frm06;
}

PageId Flow_frm18_Back(bool firstQuestion) {
    return firstQuestion ? PageId::frm02 : PageId::PreviousQuestion;
}

PageId Flow_frm03_Next() {
    static const PageId byPath[] = {PageId::frm04, PageId::frm08, PageId::frm10, PageId::frm06,
                                    PageId::frm12};
    if (gWizPath < 0 || gWizPath > 4) return PageId::Stay;
    gSampleAnswer = 0;
    return byPath[gWizPath];
}

PageId Flow_frm03_Back() { return BackBeforeMethod(); }

PageId Flow_frm04_Next(SourceCheck source) {
    gListViewed = false;
    switch (source) {
        case SourceCheck::Unreadable:
            return PageId::Stay;
        case SourceCheck::ListFieldFormat:
            return PageId::frm09;
        case SourceCheck::Other:
            break;
    }
    return PageId::frm05;
}

PageId Flow_frm04_View(bool editorShown) {
    if (!editorShown) return PageId::Stay;
    gListViewed = true;
    return PageId::frm16;
}

PageId Flow_frm04_Back() { return PageId::frm03; }

PageId Flow_frm08_Next(bool listCreated) { return listCreated ? PageId::frm16 : PageId::Stay; }
PageId Flow_frm08_Back() { return PageId::frm03; }

PageId Flow_frm16_Next(bool tooFewRows, bool listFieldFormat) {
    if (tooFewRows) return PageId::Stay;
    return listFieldFormat ? PageId::frm09 : PageId::frm05;
}

PageId Flow_frm16_Back() { return gWizPath != 0 ? PageId::frm08 : PageId::frm04; }

PageId Flow_frm05_Next(bool barCodeBox) { return barCodeBox ? PageId::frm15 : PageId::frm06; }

PageId Flow_frm05_Back(bool listFieldFormat) {
    if (listFieldFormat) return PageId::frm09;
    if (gWizPath == 0 && !gListViewed) return PageId::frm04;
    return PageId::frm16;
}

PageId Flow_frm09_Next(bool barCodeBox) {
    if (gSampleAnswer == 1) return barCodeBox ? PageId::frm15 : PageId::frm06;
    if (gSampleAnswer == 2) return PageId::frm05;
    return PageId::Stay;
}

PageId Flow_frm09_Back() { return gWizPath != 0 || gListViewed ? PageId::frm16 : PageId::frm04; }

PageId Flow_frm15_Next() { return PageId::frm06; }
PageId Flow_frm15_Back() { return gSampleAnswer != 0 ? PageId::frm09 : PageId::frm05; }

PageId Flow_frm06_Next(bool labelHoldsField) {
    if (OneLabelPath() && !labelHoldsField) return PageId::Stay;
    return FeedOrFinish();
}

PageId Flow_frm06_Back(bool usePostnet) {
    if (!ProductHasCreationPage()) return BackBeforeMethod();
    if (OneLabelPath()) {
        if (usePostnet) return PageId::frm15;
        if (gSampleAnswer == 1) return PageId::frm09;
        return PageId::frm05;
    }
    return PageId::frm03;
}

PageId Flow_frm10_Next() { return FeedOrFinish(); }
PageId Flow_frm10_Back() { return PageId::frm03; }

PageId Flow_frm12_Next(bool textsEmpty) {
    if (textsEmpty) return PageId::Stay;
    if (!gTabMode) return PageId::frm13;
    return FeedOrFinish();
}

PageId Flow_frm12_Back() {
    if (!gTabMode) return PageId::frm03;
    return BackBeforeMethod();
}

PageId Flow_frm13_Next() { return FeedOrFinish(); }
PageId Flow_frm13_Back() { return PageId::frm12; }

PageId Flow_frm14_Next(bool firstOption) {
    if (firstOption) gFeedOffset = 0;
    return PageId::frm07;
}

PageId Flow_frm14_Back() { return LastLabelPage(); }

PageId Flow_frm07_Back() { return FeedTest() ? PageId::frm14 : LastLabelPage(); }

PageId Flow_frm07_Finish() { return PageId::End; }

PageId Flow_PlainBack(PageId page) {
    switch (page) {
        case PageId::frm01:
            return PageId::Stay;
        case PageId::frm02:
            return Flow_frm02_Back();
        case PageId::frm18:
            return Flow_frm18_Back(true);
        case PageId::frm03:
            return Flow_frm03_Back();
        case PageId::frm04:
            return Flow_frm04_Back();
        case PageId::frm08:
            return Flow_frm08_Back();
        case PageId::frm16:
            return Flow_frm16_Back();
        case PageId::frm05:
            return Flow_frm05_Back(false);
        case PageId::frm09:
            return Flow_frm09_Back();
        case PageId::frm15:
            return Flow_frm15_Back();
        case PageId::frm06:
            return Flow_frm06_Back(false);
        case PageId::frm10:
            return Flow_frm10_Back();
        case PageId::frm12:
            return Flow_frm12_Back();
        case PageId::frm13:
            return Flow_frm13_Back();
        case PageId::frm14:
            return Flow_frm14_Back();
        case PageId::frm07:
            return Flow_frm07_Back();
        default:
            return PageId::Stay;
    }
}

}  // namespace kelto
