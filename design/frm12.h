// The tab titles and many-entries page: one small editor per text at the label's real size,
// each in a label outline with its caption, in columns. Tab-divider products (gTabMode) get one
// editor per tab (Down tabs in portrait, where the label is turned, Across in landscape); other
// products one per text of the sheet (TextCount). The editors, outlines and captions beyond
// element 0 are made at run time as copies of element 0, each editor with a kit window of its
// own. A select-all button puts every editor's text into one selection, so that the toolbar
// and the delete keys act on all texts at once.
//
// Next and Back write the texts to KeltoWz5.DAT (outside tab mode up to the last editor that
// holds text) and their centring digits to "Mult VertCtr Index" and gMultVertCtrIndex.
//
// Departures from the routines as first written, each a mend of a fault:
// - Every editor's cell gets its table flags when it is made, not only when a stored text is
//   loaded (on a first visit the caret could leave the cell, and text typed there was lost).
// - In select-all mode Backspace and Delete empty every editor, the first included, whichever
//   editor has the focus: every editor but the focused one empties its cell, the focused one
//   acts on its own selection (the focus moved by Tab used to leave the first editor full).
// - In select-all mode the format keys (Ctrl+B, I, U and the alignments) format every editor,
//   the focused one included, and Ctrl+Z undoes in every editor once (the focused editor used
//   to be left out and the first undone twice).
// - Every editor gets the keyboard's character set, not only the first.
// - The Tab character is not typed into the editors: Tab moves between them.
// - The editors stand in a room of the page above Select All, at the label's real size as
//   before; where they do not fit it they scroll inside it (a vertical and a horizontal scroll
//   bar), and an editor that gets the focus is scrolled into view. Large labels used to reach
//   past the window and under the wizard buttons.
#pragma once
#include <string>

#include "design/LabelPageDesign.h"
#include "design/modTer_KW.h"
#include "platform/editor/control.h"
#include "platform/toolbar/toolbar.h"

namespace kelto {

// The number of editors of the many-entries page.
extern int gEditorCount;

// The label box of the page's editors, in inches: turned on a tab product in portrait.
struct EntryLabelBox {
    float Width = 0, Height = 0;
    float InnerLeft = 0, InnerRight = 0, InnerTop = 0, InnerBottom = 0;
};
EntryLabelBox EntryLabelBoxOf();

class frm12 : public LabelTextPage {
public:
    frm12();

    // The entries' room: the outlines, editors and captions stand in picEntriesScroll, whose
    // coordinates are the page's, seen through picEntries; where they do not fit the room the
    // scroll bars beside and under it move them.
    forms::PictureBox picEntries{this, "picEntries"};
    forms::PictureBox picEntriesScroll{this, "picEntriesScroll", &picEntries};
    forms::VScrollBar vscrEntries{this, "vscrEntries"};
    forms::HScrollBar hscrEntries{this, "hscrEntries"};
    forms::ControlArray<forms::Shape> shp{this, "shp", 1, &picEntriesScroll};
    ter::TerArray TER{this, "TER", 1, &picEntriesScroll};
    forms::ControlArray<forms::Label> lbl{this, "lbl", 1, &picEntriesScroll};
    forms::CommandButton cmdSelectAll{this, "cmdSelectAll"};
    forms::Label lblText{this, "lblText"};
    forms::Label lblSubText{this, "lblSubText"};

    // ---- Public methods ----
    void GetVertAlign_F12();
    void SizeAndPosSelectAll(forms::CommandButton& button);
    void SelectAllOff();

    // ---- Inner operations ----
    int LayoutLabelEditors();
    void AddLabelEditor(int i, int k);
    void FitEntriesRoom();
    void ScrollEntryIntoView(int i);
    void SaveAllTexts();

    // ---- Page state ----
    bool SelectAllMode = false;

    // ---- Events ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Click() override { SelectAllOff(); }
    void Form_Unload(int& Cancel) override;
    void cmdSelectAll_Click();
    void TER_GotFocus(int Index);
    void TER_Click(int Index);
    void TER_KeyDown(int Index, int& KeyCode, int Shift);
    void TER_KeyUp(int Index, int& KeyCode, int Shift);
    void TER_CaretMoved(int Index);
    void TER_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ActiveBar1_ToolClick(bar::Tool& tool) override;
    void ActiveBar1_ComboSelChange(bar::Tool& tool) override;
    void ActiveBar1_ComboKeyDown(bar::Band& band, bar::Tool& tool, int& KeyCode, int Shift) override;
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

private:
    ter::TerControl& Current() { return TER[GetCurrentEditor()]; }
    void ForEachEditor(const std::function<void(ter::TerControl&)>& fn);
    void SelectEveryCell();
    void ShowFormatOf(int index);
    void LoadStrings_F12();
};

}  // namespace kelto
