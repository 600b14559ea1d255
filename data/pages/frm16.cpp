/*
 * Edits the address list one record at a time. AB_FormLoad converts the source if asked, fills the
 * record store, builds one caption/box row per field and shows record 1; the first Form_Activate
 * then reads the remaining rows. Store row 0 holds the field names, records are 1 to Rows() - 1,
 * and number Rows() is the empty slot for a new record. Navigation and the six commands first
 * write the shown record back through AB_StoreShownRecord, then show another record through the
 * record-number box, which AB_ShowRecord reads. Every exit runs AB_CloseList, which saves the
 * store, converts it back when needed and removes the temporary files.
 */
#include "data/pages/frm16.h"

#include <algorithm>
#include <cmath>

#include "data/RTF_Data.h"
#include "data/StatusBar.h"
#include "data/pages/AddressBook.h"
#include "data/pages/frmFind.h"
#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/eventloop.h"

namespace kelto {

int gCurrentRecord = 0;
bool gRecordChanged = false;

namespace {

forms::FormInstance<frm16> gEditor;

// Vertical distance between field rows and also one scroll step: VScroll1_Change moves the field
// picture up by Value times 360.
constexpr float kRowHeight = 360;
// Field rows the holder shows at once; with 12 fields the scroll bar runs 0 to 3, and with 9 or
// fewer it is hidden.
constexpr int kRowsInView = 9;
// ASCII codes of the Enter and Backspace keys as KeyPress receives them.
constexpr int kEnter = 13;
constexpr int kBackspace = 8;

enum RecState { kEmpty = 0, kNewSlot = 1, kChanged = 2, kUnchanged = 3 };

// Rows read so far, counting the field-name row 0, so this is also the number of the new-record
// slot.
int Rows() { return rtfRowsRead(); }

// Each entry places one control: its name, its index in a control array or -1 for a single
// control, then left, top, width and height.
const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 120, 5895, 375},       {"picHolder", -1, 2640, 600, 5535, 3255},
    {"VScroll1", -1, 8175, 600, 255, 3255}, {"lblView", -1, 2640, 3960, 1380, 255},
    {"cmdRec", 0, 4080, 3930, 375, 315},    {"cmdRec", 1, 4455, 3930, 375, 315},
    {"txtRec", -1, 4830, 3930, 615, 315},   {"cmdRec", 2, 5445, 3930, 375, 315},
    {"cmdRec", 3, 5820, 3930, 375, 315},    {"cmd", 0, 2640, 4440, 915, 375},
    {"cmd", 1, 3600, 4440, 915, 375},       {"cmd", 2, 4560, 4440, 915, 375},
    {"cmd", 3, 5520, 4440, 915, 375},       {"cmd", 4, 6480, 4440, 915, 375},
    {"cmd", 5, 7440, 4440, 915, 375},
};

void Warn(const std::string& text) { forms::MsgBox(text, forms::vbExclamation); }

}  // namespace

frm16& RecordEditorPage() { return gEditor.Get(); }
// Form_Unload calls this last, so the next visit builds a fresh page.
void ReleaseRecordEditorPage() { gEditor.Release(); }

frm16::frm16() : AddressDataPage("frm16") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    picFlds.Move(0, 0, 5535, 3255);
    picFlds.BorderStyle = 0;
    // The caption's line stands level with the text in its box (the box's border and margin
    // put that 3 pixels down).
    lblFld[0].Move(0, 45, 1815, 255);
    // Only row 0 is placed here; AB_MakeFieldRows loads the others below it at load time.
    txtFld[0].Move(1920, 0, 3135, 285);
    // Five digits cover record numbers up to 99999.
    txtRec.SetMaxLength(5);
    txtRec.SetText("1");
    // The order matches the directions of AB_MoveRecord: first, previous, next, last.
    const char* arrows[] = {"l<", "<", ">", ">l"};
    for (int i = 0; i < 4; ++i) cmdRec[i].SetCaption(arrows[i]);
    cmd.Click = [this](int i) { cmd_Click(i); };
    cmdRec.Click = [this](int i) { cmdRec_Click(i); };
    txtRec.KeyPress = [this](int& key) { txtRec_KeyPress(key); };
    txtFld.Change = [this](int i) { txtFld_Change(i); };
    txtFld.GotFocus = [this](int i) { txtFld_GotFocus(i); };
    txtFld.KeyPress = [this](int i, int& key) { txtFld_KeyPress(i, key); };
    VScroll1.Change = [this] { VScroll1_Change(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [] { ShowHelpTopic(2030); };
}

void frm16::Form_Load() {
    BeginLoad(2030, cmdCancel);
    ShowSideImage();
    // The wizard buttons stay off until Form_Activate has read the rest of the list.
    for (forms::CommandButton* b : {&cmdHelp, &cmdBack, &cmdNext, &cmdCancel}) b->SetEnabled(false);
    SetWizardButtonCaptions(*this);
    SetCaption(GetResString(1800));
    lbl[0].SetCaption(GetResString(1801));
    lblView.SetCaption(GetResString(1802));
    for (int i = 0; i < 6; ++i) cmd[i].SetCaption(GetResString(1803 + i));
    SetFontFromRegistry(lbl[0], "Head");
    SetFontFromRegistry(lblView, "Label");
    for (int i = 0; i < 6; ++i) SetFontFromRegistry(cmd[i], "Label");
    SetFontFromRegistry(lblFld[0], "Label");
    SetFontFromRegistry(txtFld[0], "Label");
    SetFontFromRegistry(txtRec, "Label");
    // Reset so that the hook and Form_Unload know the list is open and the first activation still
    // has rows to read.
    ListClosed = false;
    RestLoaded = false;
    // However the run ends (the word processor's window watch too), the list is saved first.
    StartupHooks().FinishPageWork = [this] {
        if (!ListClosed) AB_CloseList();
    };
    // On failure, ListClosed keeps the hook and Form_Unload from closing a list that never opened,
    // and gPageChange makes Form_Unload skip the cancel question.
    if (!AB_FormLoad()) {
        ListClosed = true;
        gPageChange = true;
        Unload();
    }
}

bool frm16::AB_FormLoad() {
    if (gConvertDoc) {
        // The question is asked before converting; a failed conversion warns and ends the load
        // whatever the answer.
        const int answer = forms::MsgBox(GetResString(1632) + GetResString(1633), forms::vbYesNo);
        const std::string converted = AB_ConvertToRtf(gDataFile);
        if (converted.empty()) {
            Warn(GetResStringAround(1601, gDataFile, 1602));
            return false;
        }
        // Yes writes the converted RTF over the data file and reloads it, so from then on the list
        // is RTF.
        if (answer == forms::vbYes) {
            // AB_FileCopy restores a read-only attribute after the copy.
            if (!AB_FileCopy(converted, gDataFile)) return false;
            rtfTempFileDelete(converted);
            gWorkingFile = gDataFile;
            AB_LoadDataFile(gDataFile, true, *this);
            gWorkingFile = gDataFile;
            gConvertDoc = false;
            gIsRtfList = true;
        }
    }
    forms::SetMousePointer(forms::vbArrowHourglass);
    picStatus.SetVisible(true);
    ShowProgress(picStatus, 0, true);
    // A working file without a table row leaves no store: the editor does not open.
    if (!AB_FillRecordStore(*this)) {
        picStatus.SetVisible(false);
        forms::SetMousePointer(forms::vbDefault);
        return false;
    }
    AB_MakeFieldRows();
    std::vector<std::string> names;
    // Row 0 of the store holds the field names, used as captions with a colon; a field without a
    // name gets ":" alone.
    dbRecGet(gStoreHandle, 0, names);
    float widest = 0;
    for (int i = 0; i < gListFieldCount; ++i) {
        const std::string caption = (i < static_cast<int>(names.size()) ? names[i] : "") + ":";
        lblFld[i].SetCaption(caption);
        widest = std::max(widest, TextWidth(caption));
    }
    // Labels shrink to the widest caption plus 120 and keep their right edge on the boxes' left
    // edge: widest 900 gives width 1020 and left 1920 - 1020 = 900. Captions wider than the
    // designed label leave the layout as placed.
    if (widest + 120 < lblFld[0].Width) {
        for (int i = 0; i < gListFieldCount; ++i) {
            lblFld[i].Width = widest + 120;
            lblFld[i].Left = txtFld[0].Left - (widest + 120);
        }
    }
    // With only the name row there is no record; txtRec still says 1, which then equals Rows(), so
    // record 1 is the new-record slot.
    if (Rows() < 2) {
        AB_ClearRecord();
    } else {
        txtRec.SetText("1");
        AB_ShowRecord();
    }
    gCurrentRecord = 1;
    forms::SetMousePointer(forms::vbDefault);
    // Lets the form paint the record before the progress bar goes away.
    sys::DoEvents();
    picStatus.SetVisible(false);
    return true;
}

void frm16::AB_MakeFieldRows() {
    // The field picture is made as tall as it can be so every row fits; VScroll1 slides it under
    // the holder.
    picFlds.Height = 32767;
    for (int i = 1; i < gListFieldCount; ++i) {
        // A control already loaded is reused rather than loaded twice.
        if (!lblFld.Exists(i)) lblFld.Load(i);
        if (!txtFld.Exists(i)) txtFld.Load(i);
        lblFld[i].Top = lblFld[i - 1].Top + kRowHeight;
        txtFld[i].Top = txtFld[i - 1].Top + kRowHeight;
        lblFld[i].SetVisible(true);
        txtFld[i].SetVisible(true);
    }
    VScroll1.SetMax(std::max(gListFieldCount - kRowsInView, 0));
    // A page step of 8 rows, one fewer than the 9 in view.
    VScroll1.SetLargeChange(8);
    VScroll1.SetVisible(gListFieldCount > kRowsInView);
}

void frm16::Form_Activate() {
    Activated();
    try {
        // Setting focus can raise a runtime error; the page carries on without focus.
        txtFld[0].SetFocus();
    } catch (const rt::RtError&) {
    }
    // Only the first activation reads the rest of the list.
    if (!RestLoaded) {
        RestLoaded = true;
        AB_LoadRestOfList();
    }
    AB_UpdateButtons();
    cmdCancel.SetCancel(true);
    // Turns back on the buttons that Form_Load turned off.
    for (forms::CommandButton* b : {&cmdHelp, &cmdBack, &cmdNext, &cmdCancel}) b->SetEnabled(true);
}

void frm16::AB_LoadRestOfList() {
    forms::SetMousePointer(forms::vbArrowHourglass);
    picStatus.SetVisible(true);
    const RtfProgress progress = [this](double fraction, bool final) {
        ShowProgress(picStatus, static_cast<float>(fraction), final);
    };
    // Each call reads more rows into the store and reports progress; reading ends only when
    // gListRest is empty and gListHandle is 0.
    while (!gListRest.empty() || gListHandle != 0)
        rtfReadRows(gListHandle, gListRest, gStoreHandle, progress);
    ShowProgress(picStatus, 1, true);
    forms::SetMousePointer(forms::vbDefault);
    sys::DoEvents();
    picStatus.SetVisible(false);
    // The six commands were off while rows were loading; from now on they follow the boxes.
    AB_UpdateButtons();
}

// The record-number box as an integer, with halves rounded to even; the box takes digits only, so
// this is usually its exact value.
int frm16::TypedRecord() const { return static_cast<int>(rt::RoundEven(rt::Val(txtRec.Text()))); }

std::vector<std::string> frm16::ShownTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < gListFieldCount; ++i) texts.push_back(txtFld[i].Text());
    return texts;
}

void frm16::FillBoxes(bool empty) {
    // filling_ makes AB_FieldChanged ignore the Change events that SetText fires, so showing a
    // record does not mark it changed.
    filling_ = true;
    for (int i = 0; i < gListFieldCount; ++i) {
        // Boxes past the end of gShownFields are emptied.
        txtFld[i].SetText(empty || i >= static_cast<int>(gShownFields.size()) ? "" : gShownFields[i]);
    }
    filling_ = false;
    gRecordChanged = false;
    AB_UpdateButtons();
}

void frm16::AB_ShowRecord() {
    // The number comes from the box, not from gCurrentRecord, so callers write the box first.
    gCurrentRecord = TypedRecord();
    dbRecGet(gStoreHandle, gCurrentRecord, gShownFields);
    FillBoxes(false);
}

void frm16::AB_ClearRecord() {
    // Used for the new-record slot: the number stays and the boxes go empty.
    gCurrentRecord = TypedRecord();
    FillBoxes(true);
}

int frm16::AB_RecState() const {
    std::string joined;
    for (const std::string& t : ShownTexts()) joined += t;
    // All boxes empty wins over every other state, so an untouched new-record slot is kEmpty.
    if (joined.empty()) return kEmpty;
    if (gCurrentRecord == Rows()) return kNewSlot;
    if (gRecordChanged) return kChanged;
    return kUnchanged;
}

int frm16::ShownStoredRecord() const {
    return gCurrentRecord >= 1 && gCurrentRecord < Rows() ? gCurrentRecord : 0;
}

void frm16::AB_StoreShownRecord(int position) {
    // The rows still to come would overwrite a record stored now.
    if (rtfLoading()) return;
    const int state = AB_RecState();
    // A filled slot is added at position, which every caller passes as Rows(), the end of the
    // list.
    if (state == kNewSlot) {
        dbRecAdd(gStoreHandle, position, ShownTexts());
    } else if (state == kChanged && ShownStoredRecord() != 0) {
        dbRecPut(gStoreHandle, gCurrentRecord, ShownTexts());
    }
    // The flag is cleared even when nothing was written, so a record whose boxes were all emptied
    // leaves the store as it was.
    gRecordChanged = false;
}

void frm16::ShowAt(int target) {
    const int n = Rows();
    if (n < 2) {
        txtRec.SetText("1");
        AB_ClearRecord();
    } else {
        // Keeps the target on a stored record: with Rows() = 5, 7 shows record 4 and 0 shows
        // record 1.
        target = std::clamp(target, 1, n - 1);
        txtRec.SetText(std::to_string(target));
        AB_ShowRecord();
    }
    AB_FocusFirstField();
}

void frm16::AB_MoveRecord(int direction) {
    // The typed number is read before the shown record is stored.
    int target = TypedRecord();
    AB_StoreShownRecord(Rows());
    // Read after the store step, which may have added a row.
    const int last = Rows() - 1;
    switch (direction) {
        case 0:
            target = 1;
            break;
        case 1:
            // On record 1, Previous beeps and stays.
            if (target < 2) {
                forms::Beep();
            } else {
                --target;
            }
            break;
        case 2:
            // On the last record, Next beeps and stays; ShowAt still reads that record again.
            if (target < last) {
                ++target;
            } else {
                forms::Beep();
            }
            break;
        // Direction 3, and any other value, goes to the last record.
        default:
            target = last;
            break;
    }
    ShowAt(target);
}

void frm16::AB_GoToTypedRecord() {
    int target = TypedRecord();
    // A number past the end is cut to Rows(), and ShowAt brings it down to Rows() - 1: with Rows()
    // = 5, typing 99 shows record 4.
    if (target > Rows()) target = Rows();
    AB_StoreShownRecord(Rows());
    ShowAt(target);
}

void frm16::AB_FocusFirstField() {
    try {
        txtFld[0].SetFocus();
    } catch (const rt::RtError&) {
    }
}

void frm16::AB_FieldChanged() {
    if (filling_) return;
    gRecordChanged = true;
    AB_UpdateButtons();
}

void frm16::AB_UpdateButtons() {
    // While rows are still loading, none of the six commands can be used, since nothing would be
    // stored.
    if (rtfLoading()) {
        for (int i = 0; i < 6; ++i) cmd[i].SetEnabled(false);
        return;
    }
    bool any = false;
    for (int i = 0; i < gListFieldCount; ++i) any = any || !txtFld[i].Text().empty();
    // noNumber is true only when there is text but no record number, so duplicate, update and
    // delete need both; new and undo need only text, and find needs nothing.
    const bool noNumber = txtRec.Text().empty() && any;
    cmd[0].SetEnabled(any);
    cmd[4].SetEnabled(any);
    for (int i : {1, 2, 3}) cmd[i].SetEnabled(any && !noNumber);
    cmd[5].SetEnabled(true);
}

void frm16::cmd_Click(int Index) {
    // The state is taken once, before the command changes anything.
    const int state = AB_RecState();
    switch (Index) {
        case 0:  // new
            if (state == kEmpty) break;
            // The shown record is stored, then the box gets Rows() and the boxes empty for a new
            // record.
            AB_StoreShownRecord(Rows());
            txtRec.SetText(std::to_string(Rows()));
            AB_ClearRecord();
            break;
        case 1: {  // duplicate
            if (state == kEmpty || rtfLoading()) break;
            // Pending edits of a stored record are written first; then a copy is appended at
            // Rows() and becomes the shown, unchanged record.
            if (state == kChanged && ShownStoredRecord() != 0)
                dbRecPut(gStoreHandle, gCurrentRecord, ShownTexts());
            const int added = Rows();
            dbRecAdd(gStoreHandle, added, ShownTexts());
            txtRec.SetText(std::to_string(added));
            gCurrentRecord = added;
            gRecordChanged = false;
            AB_UpdateButtons();
            break;
        }
        case 2:  // update
            // Only a changed stored record is written here; a filled new-record slot is stored by
            // New, by navigation or on closing.
            if (state == kChanged) AB_StoreShownRecord(Rows());
            break;
        case 3: {  // delete
            // With only the name row there is nothing to delete.
            if (Rows() <= 1) {
                forms::Beep();
                break;
            }
            if (forms::MsgBox(GetResString(1637), forms::vbYesNo | forms::vbQuestion) == forms::vbNo) break;
            // A new-record slot is not in the store, so deleting it only empties the boxes.
            if (state == kNewSlot) {
                AB_ClearRecord();
            } else if ((state == kChanged || state == kUnchanged) && ShownStoredRecord() != 0 &&
                       !rtfLoading()) {
                const int n = gCurrentRecord;
                dbRecDel(gStoreHandle, n);
                // When the deleted number now equals Rows(), it was the last record and its
                // predecessor is shown; otherwise the record that now holds number n is shown.
                ShowAt(Rows() == n ? n - 1 : n);
            }
            forms::SetMousePointer(forms::vbDefault);
            break;
        }
        case 4:  // undo
            if (state == kNewSlot) {
                // Undoing a new-record slot asks text 1637, as delete does, and empties the boxes.
                if (forms::MsgBox(GetResString(1637), forms::vbYesNo | forms::vbQuestion) != forms::vbNo) {
                    AB_ClearRecord();
                }
            } else if (state == kChanged) {
                if (forms::MsgBox(GetResString(1638), forms::vbYesNo | forms::vbQuestion) != forms::vbNo) {
                    // The box is set back first because AB_ShowRecord reads it; the stored version
                    // of the record replaces the edits.
                    txtRec.SetText(std::to_string(gCurrentRecord));
                    AB_ShowRecord();
                }
            }
            break;
        default: {  // find
            frmFind& find = gfrmFind.Get();
            find.Editor = this;
            std::vector<std::string> names;
            dbRecGet(gStoreHandle, 0, names);
            find.Load();
            find.cboField.Clear();
            // Item 0 is text 1826 and the field names follow, so combo item i is field i - 1 of
            // row 0.
            find.cboField.AddItem(GetResString(1826));
            for (const std::string& name : names) find.cboField.AddItem(name);
            find.cboField.SetListIndex(0);
            find.SetDBFileHandle(gStoreHandle);
            // The shown record is stored before the dialog opens, so the search sees its edits.
            AB_StoreShownRecord(Rows());
            // While the modal dialog is open, its hits are shown on this page through Editor.
            find.Show(forms::vbModal, this);
            gfrmFind.Release();
            break;
        }
    }
    // After every command the box shows the record actually displayed, dropping any number typed
    // without Enter.
    txtRec.SetText(std::to_string(gCurrentRecord));
    AB_FocusFirstField();
}

void frm16::cmdRec_Click(int Index) { AB_MoveRecord(Index); }

void frm16::txtRec_KeyPress(int& KeyAscii) {
    if (KeyAscii == kEnter) {
        // Enter is swallowed and jumps to the typed number.
        KeyAscii = 0;
        AB_GoToTypedRecord();
        return;
    }
    // Only digits and Backspace reach the box; any other key beeps and is dropped.
    if (KeyAscii == kBackspace || (KeyAscii >= '0' && KeyAscii <= '9')) return;
    forms::Beep();
    KeyAscii = 0;
}

void frm16::txtFld_Change(int) { AB_FieldChanged(); }

void frm16::txtFld_GotFocus(int Index) {
    forms::TextBox& box = txtFld[Index];
    // The whole text is selected, so typing replaces it.
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
    // Keeps the focused row among the 9 shown: a row above the view, or at its top, becomes the
    // top row, and a row below becomes the bottom one. With Value 0, row 10 sets Value 2, which
    // shows rows 2 to 10.
    if (Index - 1 < VScroll1.Value()) {
        VScroll1.SetValue(std::clamp(Index, VScroll1.Min(), VScroll1.Max()));
    } else if (VScroll1.Value() + 8 < Index) {
        VScroll1.SetValue(std::clamp(Index - 8, VScroll1.Min(), VScroll1.Max()));
    }
}

void frm16::txtFld_KeyPress(int, int& KeyAscii) {
    if (KeyAscii != kEnter) return;
    KeyAscii = 0;
    // Enter moves to the next field as Tab does.
    forms::SendKeys("{Tab}");
}

// Value 2 puts the picture at -720, which hides rows 0 and 1.
void frm16::VScroll1_Change() { picFlds.Top = -static_cast<float>(VScroll1.Value()) * kRowHeight; }

void frm16::EnableListControls(bool enabled) {
    for (int i = 0; i < 6; ++i) cmd[i].SetEnabled(enabled);
    for (int i = 0; i < 4; ++i) cmdRec[i].SetEnabled(enabled);
    for (forms::Control* c : {static_cast<forms::Control*>(&txtRec), static_cast<forms::Control*>(&cmdHelp),
                              static_cast<forms::Control*>(&cmdBack), static_cast<forms::Control*>(&cmdNext),
                              static_cast<forms::Control*>(&cmdCancel)}) {
        c->SetEnabled(enabled);
    }
    // When turned back on, the six commands follow the boxes rather than all being enabled.
    if (enabled) AB_UpdateButtons();
}

bool frm16::AB_CloseList() {
    // The shown record is stored first so that it is saved with the list.
    AB_StoreShownRecord(Rows());
    EnableListControls(false);
    AB_FieldsFromStore();
    // Whether the store changed is read before it is saved.
    const bool changed = dbChanged();
    if (!AB_SaveDataFile(*this)) {
        EnableListControls(true);
        return false;
    }
    // A working file whose name differs from the data file's, compared without case, is a
    // converted copy; it is converted back only when the list changed.
    const bool conversion = rt::LCase(gWorkingFile) != rt::LCase(gDataFile);
    if (conversion && changed) {
        const std::string document = AB_ConvertToWord(gWorkingFile);
        if (document.empty()) {
            Warn(GetResString(1636));
            EnableListControls(true);
            return false;
        }
        const bool copied = AB_FileCopy(document, gDataFile);
        // The temporary document is removed whether or not the copy worked.
        rtfTempFileDelete(document);
        if (!copied) {
            EnableListControls(true);
            return false;
        }
    }
    // Once the list is saved, the list file and store are closed and the temporary working and
    // store files are removed.
    if (gListHandle != 0 && rt::FileIsOpen(gListHandle)) rt::FileClose(gListHandle);
    gListHandle = 0;
    dbFileClose(gStoreHandle);
    if (conversion) rtfTempFileDelete(gWorkingFile);
    if (!gStorePath.empty()) rtfTempFileDelete(gStorePath);
    // ListClosed keeps the startup hook and Form_Unload from closing the list again.
    ListClosed = true;
    return true;
}

void frm16::cmdNext_Click() {
    // Storing first lets a record just typed into the new-record slot count toward the check
    // below.
    AB_StoreShownRecord(Rows());
    forms::SetMousePointer(forms::vbHourglass);
    // Rows() of 1 or less means only the name row is present: the page warns with text 1635 and
    // stays.
    if (Rows() <= 1) {
        forms::SetMousePointer(forms::vbDefault);
        Warn(GetResString(1635));
        return;
    }
    if (!AB_CloseList()) {
        forms::SetMousePointer(forms::vbDefault);
        return;
    }
    dispClearQueryOfOtherSource(gDataFile, gDataQuery);
    LeaveTo(Flow_frm16_Next(false, AB_HasFieldFormat()));
}

void frm16::cmdBack_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    // Back closes the list too, but accepts a list without records.
    if (!AB_CloseList()) {
        forms::SetMousePointer(forms::vbDefault);
        return;
    }
    LeaveTo(Flow_frm16_Back());
    forms::SetMousePointer(forms::vbDefault);
}

void frm16::cmdCancel_Click() {
    if (ConfirmCancel() == forms::vbNo) return;
    // The list is saved before the wizard shuts down; a failed save keeps the page open.
    if (!AB_CloseList()) return;
    ShutDownWizard();
}

// The window's close box asks as Cancel does, and closes the list (saving it) before the run
// ends; a list that cannot be saved keeps the page.
void frm16::Form_Unload(int& Cancel) {
    CloseHelp();
    // With gPageChange set, the page is being left on purpose, as when AB_FormLoad fails, so no
    // question is asked.
    if (!gPageChange) {
        if (ConfirmCancel() == forms::vbNo || (!ListClosed && !AB_CloseList())) {
            Cancel = 1;
            return;
        }
        ShutDownWizard();
    }
    gPageChange = false;
    if (!ListClosed) AB_CloseList();
    // The hook is removed so that it no longer reaches a page that is about to be released.
    StartupHooks().FinishPageWork = nullptr;
    ReleaseRecordEditorPage();
}

}  // namespace kelto
