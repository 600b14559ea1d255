// The page flow: which page follows which on Next and Back, under which conditions, and which
// shared flags the move sets. One function per page and button; each tests its conditions in
// order and the first that holds decides. The functions read the shared state (gWizPath, the
// current layout gLayout, gTabMode, gSampleAnswer, gListViewed, the feed test), set the flags
// the move sets, and return the target. What is known only to the page that is left (the
// current question, whether its data can be read, whether its text holds a merge field) is
// passed in. The page's own saving steps are the page's business, not the flow's.
//
// Terms: QB, the product has questions (QuestionBits, the bits 1 to 16 only); no creation page,
// Flags has the bit 4; tab kind, LabelKind 6; Feed, ComputeCenterOffset holds (the sheet is
// narrower than the paper across the feed; every test recomputes gFeedOffset).
#pragma once

namespace kelto {

enum class PageId {
    frm01,  // welcome
    frm02,  // product choice
    frm18,  // product questions
    frm03,  // creation method
    frm04,  // data source choice
    frm08,  // name of a new address list
    frm16,  // address-list record editor
    frm05,  // field layout
    frm09,  // sample label
    frm15,  // POSTNET fields
    frm06,  // one-label formatting
    frm10,  // many different labels
    frm12,  // tab titles and many entries
    frm13,  // sets per sheet
    frm14,  // printer feed
    frm07,  // finish
    // Moves that lead to no other page.
    Stay,              // the page is not left
    NextQuestion,      // the questions page shows its next question
    PreviousQuestion,  // the questions page shows its previous question
    End,               // the run ends (Finish)
};
constexpr int kPageCount = static_cast<int>(PageId::frm07) + 1;

// "frm01", ..., "Stay", "NextQuestion", "PreviousQuestion", "End".
const char* PageName(PageId page);

// The conditions of the flow table.
bool ProductHasQuestions();     // QB
bool ProductHasCreationPage();  // not "no creation page"
bool ProductIsTabKind();        // tab kind
bool FeedTest();                // Feed

// ---- One function per page and button ----
PageId Flow_frm01_Next();
PageId Flow_frm02_Next();  // QB: gQuestionsForward := True; no creation page: gWizPath := 3
PageId Flow_frm02_Back();
PageId Flow_frm18_Next(bool lastQuestion);  // tab kind: gWizPath := 4, gTabMode; else gWizPath := 3
PageId Flow_frm18_Back(bool firstQuestion);
PageId Flow_frm03_Next();  // gSampleAnswer := 0
PageId Flow_frm03_Back();  // QB: gQuestionsForward := False

// What the data-source page found out about the chosen source on Next.
enum class SourceCheck { Unreadable, ListFieldFormat, Other };
PageId Flow_frm04_Next(SourceCheck source);  // gListViewed := False
PageId Flow_frm04_View(bool editorShown);    // gListViewed := True when shown
PageId Flow_frm04_Back();
PageId Flow_frm08_Next(bool listCreated);
PageId Flow_frm08_Back();
PageId Flow_frm16_Next(bool tooFewRows, bool listFieldFormat);
PageId Flow_frm16_Back();
PageId Flow_frm05_Next(bool barCodeBox);
PageId Flow_frm05_Back(bool listFieldFormat);
PageId Flow_frm09_Next(bool barCodeBox);
PageId Flow_frm09_Back();
PageId Flow_frm15_Next();
PageId Flow_frm15_Back();
PageId Flow_frm06_Next(bool labelHoldsField);
PageId Flow_frm06_Back(bool usePostnet);  // QB without creation page: gQuestionsForward := False
PageId Flow_frm10_Next();
PageId Flow_frm10_Back();
PageId Flow_frm12_Next(bool textsEmpty);
PageId Flow_frm12_Back();  // QB: gQuestionsForward := False
PageId Flow_frm13_Next();
PageId Flow_frm13_Back();
PageId Flow_frm14_Next(bool firstOption);  // first option: gFeedOffset := 0
PageId Flow_frm14_Back();
PageId Flow_frm07_Back();
PageId Flow_frm07_Finish();

// The Back move of a page whose own conditions take their plain value (no question before,
// nothing to save): what a page that is not built yet does on Back.
PageId Flow_PlainBack(PageId page);

}  // namespace kelto
