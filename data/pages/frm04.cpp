/*
 * Runs the data-source page: a recent-list box, an Open button, an address-book button, and View
 * and Next, which both commit a source. List items hold file, letter, folder and description
 * joined by TABs, and GetSelectedFile splits them back. View and Next each move the item to the
 * front, forget the old source's fields, set gDataSource, read the new source and ask the page
 * flow where to go. Only when the flow leaves the page does KeepDataFile overwrite "Data File" and
 * clear the saved layout.
 */
#include "data/pages/frm04.h"

#include "data/DAO_Module.h"
#include "data/RTF_Data.h"
#include "data/pages/AddressBook.h"
#include "data/pages/DataSource.h"
#include "data/pages/frmUseAB.h"
#include "engine/Fields.h"
#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/MRU_Routines.h"
#include "engine/PageState.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace kelto {

namespace {

forms::FormInstance<frm04> gDataSourcePage;

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 360, 5895, 495},       {"lbl", 1, 2640, 960, 5895, 255},
    {"List1", -1, 2640, 1260, 5895, 2010},  {"cmdOpen", -1, 2640, 3420, 2415, 375},
    {"cmdView", -1, 2640, 3900, 2415, 375}, {"cmdUseAB", -1, 2640, 4380, 2415, 375},
};

void Message(const std::string& text) { forms::MsgBox(text, forms::vbExclamation); }

}  // namespace

frm04& DataSourcePage() { return gDataSourcePage.Get(); }
void ReleaseDataSourcePage() { gDataSourcePage.Release(); }

frm04::frm04() : AddressDataPage("frm04") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    List1.Click = [this] { List1_Click(); };
    List1.DblClick = [] {};
    cmdOpen.Click = [this] { cmdOpen_Click(); };
    cmdUseAB.Click = [this] { cmdUseAB_Click(); };
    cmdView.Click = [this] { cmdView_Click(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [] { ShowHelpTopic(1040); };
}

void frm04::Form_Load() {
    BeginLoad(1040, cmdCancel);
    ShowSideImage();
    // Next and View wait for a list selection, which List1_Click supplies.
    cmdNext.SetEnabled(false);
    cmdView.SetEnabled(false);
    cmdOpen.SetDefault(true);
    SetListTabs(List1, 80, 85);
    LoadStrings_F04();
    MRUFillList(List1);
    // The wider caption decides the width of the three buttons.
    const bool openWider = TextWidth(cmdOpen.Caption()) >= TextWidth(cmdView.Caption());
    forms::CommandButton& fitted = openWider ? cmdOpen : cmdView;
    forms::CommandButton& other = openWider ? cmdView : cmdOpen;
    FitButtonToCaption(fitted, *this);
    // The narrower button takes the fitted one's left edge and width, and cmdUseAB copies
    // cmdOpen's, so all three line up at one width.
    other.Left = fitted.Left;
    other.Width = fitted.Width;
    cmdUseAB.Left = cmdOpen.Left;
    cmdUseAB.Width = cmdOpen.Width;
}

void frm04::LoadStrings_F04() {
    SetWizardButtonCaptions(*this);
    SetCaption(GetResString(1150));
    lbl[0].SetCaption(GetResString(1151));
    lbl[1].SetCaption(GetResString(1152));
    cmdOpen.SetCaption(GetResString(1153));
    cmdView.SetCaption(GetResString(1154));
    cmdUseAB.SetCaption(GetResString(1155));
    SetFontFromRegistry(lbl[0], "Head");
    for (forms::Control* c : {static_cast<forms::Control*>(&lbl[1]), static_cast<forms::Control*>(&cmdOpen),
                              static_cast<forms::Control*>(&cmdView), static_cast<forms::Control*>(&cmdUseAB),
                              static_cast<forms::Control*>(&List1)}) {
        SetFontFromRegistry(*c, "Label");
    }
}

void frm04::Form_Activate() {
    Activated();
    try {
        List1.SetFocus();
    } catch (const rt::RtError&) {
        // A page activated behind a modal dialog takes the focus once the dialog is gone.
    }
}

void frm04::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

frm04::Selected frm04::GetSelectedFile() const {
    Selected s;
    // With nothing selected, all three fields stay empty.
    if (List1.ListIndex() < 0) return s;
    std::string item = List1.List(List1.ListIndex());
    // An item reads file, TAB, letter, TAB, folder, TAB, description. For example "list.doc", B,
    // "C:\Docs\", "TABLE People" gives path C:\Docs\list.doc, letter B, and the rest of the item
    // as description.
    const std::string file = CutToken(item, "\t");
    s.letter = CutToken(item, "\t");
    const std::string folder = CutToken(item, "\t");
    s.path = folder + file;
    s.description = item;
    return s;
}

void frm04::List1_Click() {
    cmdNext.SetEnabled(true);
    cmdNext.SetDefault(true);
    const std::string item = List1.ListIndex() >= 0 ? List1.List(List1.ListIndex()) : "";
    // Only the file part before the first TAB decides View, which is offered for .rtf and .doc
    // alone.
    const std::string extension = LowerExtension(item.substr(0, item.find('\t')));
    cmdView.SetEnabled(extension == ".rtf" || extension == ".doc");
}

void frm04::FileEntry(const std::string& entry) {
    // An entry already in the list moves to the front under its letter, and a new one is added;
    // the box is refilled either way.
    const std::string letter = MRUFind(entry);
    if (!letter.empty()) {
        MRUMoveToFront(letter, entry);
    } else {
        MRUAdd(entry);
    }
    MRUFillList(List1);
}

void frm04::cmdOpen_Click() {
    std::string entry;
    if (AB_BrowseDataSource(entry, *this) && !entry.empty()) FileEntry(entry);
}

// The dialog's answer is its own: a cancelled dialog leaves the page's choice as it was.
void frm04::cmdUseAB_Click() {
    frmUseAB& dialog = gfrmUseAB.Get();
    dialog.Show(forms::vbModal, this);
    const std::string chosen = dialog.Result;
    // The result is copied out before Release discards the dialog instance.
    gfrmUseAB.Release();
    if (!chosen.empty()) FileEntry(chosen);
}

void frm04::cmdView_Click() {
    const Selected s = GetSelectedFile();
    MRUMoveToFront(s.letter, s.path + "\t" + s.description);
    const std::string key = DataFileKey(s.path, s.description);
    // The old source's fields are dropped before AB_OpenDataFile reads the new one, but "Data
    // File" stays until the flow confirms the move.
    AB_ForgetSourceFields(key);
    gDataSource = s.path;
    if (!AB_OpenDataFile(gDataSource, *this)) return;
    gDataFile = gDataSource;
    // For an RTF table list, AB_LoadDataFile runs again with its flag set, before the editor page
    // is shown.
    if (gIsRtfList) AB_LoadDataFile(gDataFile, true, *this);
    bool shown = true;
    try {
        // A runtime error while showing the editor counts as not shown. Flow_frm04_View then
        // decides whether the page stays, and if it stays the normal pointer comes back.
        ShowPage(PageId::frm16);
    } catch (const rt::RtError&) {
        shown = false;
    }
    if (Flow_frm04_View(shown) == PageId::Stay) {
        forms::SetMousePointer(forms::vbDefault);
        return;
    }
    // Reached only when the page leaves, so the saved layout survives a view that stays.
    KeepDataFile(key);
    gPageChange = true;
    Unload();
}

bool frm04::ReadSourceFields(const std::string& path, const std::string& description, bool& fieldFormat) {
    fieldFormat = false;
    if (path.find('\\') == std::string::npos) return true;  // an address book: Word reads it
    gIsRtfList = rtfIsTable(path);
    const std::string extension = LowerExtension(path);
    if (gIsRtfList) {
        if (!AB_LoadDataFile(path, false, *this)) {
            forms::SetMousePointer(forms::vbDefault);
            Message(GetResString(1635));
            return false;
        }
        // Only RTF lists report the field format; every other source leaves fieldFormat false.
        fieldFormat = AB_HasFieldFormat();
        return true;
    }
    if (extension == ".doc") {
        if (AB_ReadDocFields(path, *this)) return true;
        forms::SetMousePointer(forms::vbDefault);
        return false;
    }
    if (extension == ".csv" || extension == ".txt") {
        if (AB_TextFileFields(path)) return true;
        forms::SetMousePointer(forms::vbDefault);
        Message(GetResString(1601) + path + GetResString(1640));
        return false;
    }
    if (extension == ".mdb") {
        forms::SetMousePointer(forms::vbHourglass);
        if (!daoOpenDatabase(path)) {
            forms::SetMousePointer(forms::vbDefault);
            return false;
        }
        // The description starts with "TABLE name" up to its first TAB. Dropping six characters
        // leaves the name, and a shorter text gives an empty table.
        std::string table = description.substr(0, description.find('\t'));
        table = table.size() > 6 ? table.substr(6) : "";
        gFields.clear();
        gFieldCount = daoGetFieldNames(gFields, table);
        daoCloseDatabase();
    }
    return true;
}

void frm04::cmdNext_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    const Selected s = GetSelectedFile();
    MRUMoveToFront(s.letter, s.path + "\t" + s.description);
    const std::string key = DataFileKey(s.path, s.description);
    AB_ForgetSourceFields(key);
    gDataSource = s.path;
    // gDataQuery is set to the description right after AB_ForgetSourceFields may have cleared it.
    gDataQuery = s.description;
    gDataFile = s.path;
    // The filter and order chosen for this very source stay; another source's go.
    dispClearQueryOfOtherSource(s.path, s.description);
    bool fieldFormat = false;
    const bool readable = ReadSourceFields(s.path, s.description, fieldFormat);
    // Unreadable outranks the field-format check; a readable source without that format is Other.
    const PageId target = Flow_frm04_Next(!readable     ? SourceCheck::Unreadable
                                          : fieldFormat ? SourceCheck::ListFieldFormat
                                                        : SourceCheck::Other);
    if (target == PageId::Stay) return;
    // The new source can be read: the old one's layout and texts go now.
    KeepDataFile(key);
    // Every target but frm05 is left through LeaveTo. frm05 is shown here, with this page first
    // moved off screen, so a failure to show it can bring this page back.
    if (target != PageId::frm05) {
        LeaveTo(target);
        return;
    }
    HideFormOffscreen(*this);
    try {
        ShowPage(target);
    } catch (const rt::RtError&) {
        forms::SetMousePointer(forms::vbDefault);
        ShowFormOnscreen(*this);
        return;
    }
    gPageChange = true;
    Unload();
}

// Back compares the selected source with the data file, as Next does.
void frm04::cmdBack_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    const Selected s = GetSelectedFile();
    // The MRU move needs a letter, so an empty selection skips it.
    if (!s.letter.empty()) MRUMoveToFront(s.letter, s.path + "\t" + s.description);
    // Unlike Next, Back forgets the old fields and keeps the new key in one step, with no
    // readability check, before leaving.
    AB_DataFileChanged(DataFileKey(s.path, s.description));
    gDataSource = s.path;
    gDataQuery = s.description;
    LeaveTo(Flow_frm04_Back());
}

void frm04::cmdCancel_Click() { AskCancel(); }

}  // namespace kelto
