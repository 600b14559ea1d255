// The pages of this folder as the program's default instances, and their place in the program:
// InstallWizardPages puts them into the table of page forms (PageProtocol.h) and gives start-up
// its welcome and product pages (StartupHooks, engine/frmMain.h).
#pragma once

namespace kelto {

class frm01;
class frm02;
class frm18;
class frm03;
class frm14;
class frm07;

frm01& WelcomePage();
frm02& ProductPage();
frm18& QuestionsPage();
frm03& MethodPage();
frm14& FeedPage();
frm07& FinishPage();
// The questions page lets its object go when it unloads: every visit starts afresh.
void ReleaseQuestionsPage();

void InstallWizardPages();

// Every module of the pages back to its start.
void ResetPagesState();

}  // namespace kelto
