// The choices the wizard's pages make and the rest of the program reads: the creation method,
// the chosen product's flags, the answers of the product questions, the flow flags of the page
// protocol, the centring digits of the label pages and the merge-field markers.
//
// The pages own these values (each line names the page or module that writes it); they are
// defined here, among the engine's services, because the document builder, which lies below
// the pages, reads them too. Nothing here is computed: they are plain program-wide variables.
#pragma once
#include <string>

namespace kelto {

// ---- Page protocol and creation method (pages/PageFlow, frm03) ----
// The creation method: 0 existing data, 1 new address list, 2 many different labels, 3 a whole
// sheet of identical labels, 4 many different entries.
extern int gWizPath;
// The questions page is entered forwards (first question) or backwards (last question).
extern bool gQuestionsForward;
// Sample-label answer: 0 not asked, 1 the sample is right, 2 change it (frm03 Next, frm09).
extern int gSampleAnswer;
// The chosen address list was opened in the record editor from the data-source page's View.
extern bool gListViewed;

// ---- The chosen product (frm02) ----
extern int gProductRecNo;      // record number, 2 to n
extern bool gDuplicateLabels;  // each label text fills two neighbouring labels
extern bool gFrameLayout;      // texts as positioned frames

// ---- Answers of the product questions (frm18; a product change resets them) ----
extern bool gTabMode;     // tab-divider mode: one title per tab
extern bool gMiniSheets;  // the grid twice on the sheet
extern bool gRALabel;     // labels with a return-address part
extern bool gTentCard;    // tent cards

// ---- The data source (the data-source and new-list pages; read by the finish page) ----
extern std::string gDataSource;   // a file path, or an address book's display name
extern std::string gDataQuery;    // the data-source description
extern std::string gNewListFile;  // the address list made on the new-list page

// ---- Centring of the label texts (the label pages; read by the finish page and the builder) ----
extern std::string gMultVertCtrRA;     // return-address digits of the many-labels page
extern std::string gMultVertCtrTo;     // label digits of the many-labels page
extern std::string gMultVertCtrIndex;  // digits of the many-entries page
extern int gFromVertCtr;               // the many-labels page's return-address centring
extern int gToVertCtr;                 // the label's vertical centring, True (-1) centred

// ---- Merge-field markers (chosen at start-up by the label editor) ----
extern std::string gFieldOpen;  // "«" or "<"
extern std::string gFieldClose;

void ResetPageState();

}  // namespace kelto
