/*
 * Asks the product's questions one after another on a single page, two options each, and turns
 * every answer into the current layout gLayout, a shared flag and a stored Program setting.
 * Form_Load collects the questions and starts at the first or the last one, depending on
 * gQuestionsForward. LoadOptions_F18 then builds the two candidate layouts of the current question
 * (on forward moves only) and shows them. Next and Back first save the selection through
 * SaveSelection. They then step to the neighbouring question, or leave the page past either end.
 * gLayoutChoices carries the candidates between questions and visits.
 */
#include "pages/frm18.h"

#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/OptionPictures.h"
#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "pages/SheetSketch.h"
#include "pages/WizardPages.h"
#include "platform/runtime/conv.h"

namespace kelto {

std::vector<LabelLayout> gLayoutChoices;

namespace {

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 240, 5895, 615},       // heading
    {"picView", 0, 2760, 840, 2400, 1695},  // drawings, right edges at 5160, centred on their option
    {"picView", 1, 2760, 2760, 2400, 1695},
    {"fra", 0, 3720, 1087, 1440, 1440},  // pictures: the even ones beside option 0, the odd beside 1
    {"fra", 1, 3720, 3007, 1440, 1440},
    {"fra", 2, 0, 1087, 1440, 1440},
    {"fra", 3, 0, 3007, 1440, 1440},
    {"fra", 4, 0, 1087, 1440, 1440},
    {"fra", 5, 0, 3007, 1440, 1440},
    {"fra", 6, 0, 1087, 1440, 1440},
    {"fra", 7, 0, 3007, 1440, 1440},
    {"opt", 0, 5400, 1560, 3135, 495},
    {"opt", 1, 5400, 3480, 3135, 495},
    {"chk", -1, 2640, 4620, 5895, 255},
};

// Scale of the drawings: a sheet width of 8.5 becomes 8.5 * 120 + 72 = 1092 twips of picture box.
constexpr float kMiniTwipsPerInch = 120;

// The five questions, by their bit.
struct Question {
    int bit;
    const char* setting;
    int helpTopic;
    // Frames q.pictures and q.pictures + 1 show the pictures, so 4 gives frames 4 and 5.
    int pictures;  // fra index beside option 0, -1 for drawings
    // Both captions are 0 for orientation, whose captions are chosen from the candidates in
    // LoadOptions_F18.
    int caption0, caption1;
};
const Question kQuestions[] = {
    {kAskMiniSheets, "PQ Mini Sheets", 2031, -1, 1921, 1922},
    {kAskOrientation, "PQ Landscape Portrait", 2035, -1, 0, 0},
    {kAskReturnAddress, "PQ RA Label", 2026, 4, 1923, 1924},
    {kAskTentCard, "PQ Tent Card", 2032, 2, 1925, 1926},
    {kAskFoldedCard, "PQ Folded Card", 2034, 6, 1927, 1928},
};

const Question& QuestionOf(int bit) {
    for (const Question& q : kQuestions) {
        if (q.bit == bit) return q;
    }
    // Falls back to the first entry for a bit not in the table; the bits in QuestionBitList all
    // come from the table.
    return kQuestions[0];
}

// The stored option of a question: 0 or 1 (absent 0; any other number clamped to them).
int StoredOption(int bit) {
    const double s = rt::Val(ReadProgramSetting(QuestionOf(bit).setting));
    return s >= 1 ? 1 : 0;
}

// LabelKind 6 with no creation-method page; for these products the orientation question shows
// pictures instead of drawings and uses its own help topic.
bool TabProduct(const LabelLayout& l) { return (l.Flags & kFlagNoCreationPage) != 0 && l.LabelKind == 6; }

}  // namespace

frm18::frm18() : WizardPage("frm18") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    PutPicturesInFrames(imgOpt, fra);
    for (int i : imgOpt.Indexes()) imgOpt[i].SetPicture(QuestionOptionPicture(i));
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [this] {
        long topic = 0;
        HelpTopic(topic);
        ShowHelpTopic(topic);
    };
    opt.Click = [this](int i) { opt_Click(i); };
    imgOpt.Click = [this](int i) { imgOpt_Click(i); };
    picView.Click = [this](int i) { picView_Click(i); };
    chk.Click = [this] { chk_Click(); };
}

void frm18::Form_Load() {
    // Kept false until Form_Activate, so LoadOptions_F18 below does not yet try to skip the
    // mini-sheet question; Form_Activate does that itself.
    PageActivated = false;
    BeginLoad(0, cmdCancel);
    ShowSideImage();
    cmdNext.SetDefault(true);
    // Frames 2 to 7 take the left edge of frame 0 or 1 of the same parity, so even frames stand
    // beside option 0 and odd frames beside option 1.
    for (int i = 2; i <= 7; ++i) fra[i].Left = fra[i % 2].Left;
    LoadStrings_F18();
    GetAllBits();
    CurrentQuestion = gQuestionsForward ? 1 : QuestionCount;
    MovingForward = true;
    LoadOptions_F18();
}

void frm18::LoadStrings_F18() {
    SetWizardButtonCaptions(*this);
    SetCaption(GetResString(1900));
    lbl[0].SetCaption(GetResString(1701 + gLayout.LabelKind));
    SetFontFromRegistry(lbl[0], "Head");
    SetFontFromRegistry(opt[0], "Label");
    SetFontFromRegistry(opt[1], "Label");
}

// The questions are the bits 1 to 16; a bit above them is no question the page can ask.
void frm18::GetAllBits() {
    QuestionBitList.clear();
    for (const Question& q : kQuestions) {
        // The list follows the table's order. For example, a product with the mini-sheet and
        // tent-card bits gets two questions and four choice slots.
        if ((gLayout.QuestionBits & q.bit) != 0) QuestionBitList.push_back(q.bit);
    }
    QuestionCount = static_cast<int>(QuestionBitList.size());
    // resize keeps existing entries, so candidates from an earlier pass survive a reload.
    gLayoutChoices.resize(static_cast<std::size_t>(2 * QuestionCount));
}

int frm18::CurrentBit() const {
    if (CurrentQuestion < 1 || CurrentQuestion > QuestionCount) return 0;
    return QuestionBitList[static_cast<std::size_t>(CurrentQuestion) - 1];
}

void frm18::HelpTopic(long& lTopic) const {
    const int bit = CurrentBit();
    if (bit == kAskOrientation && TabProduct(gLayout)) {
        // The orientation question of a tab product has its own topic.
        lTopic = 2033;
    } else {
        lTopic = bit == 0 ? 0 : QuestionOf(bit).helpTopic;
    }
}

// The layout as the answers before question k left it: the product's stored record for the
// first question, else the candidate chosen at the question before.
LabelLayout frm18::LayoutBeforeQuestion(int k) {
    if (k <= 1) {
        LabelLayout stored = gLayout;
        // The first question always starts from the record as stored, not from gLayout, which
        // earlier answers may have changed; an unreadable record ends the run.
        if (!ReadProductRecord(gProductRecNo, stored)) ShutDownWizard();
        return stored;
    }
    const int before = QuestionBitList[static_cast<std::size_t>(k) - 2];
    // Question k-1's candidates sit at 2(k-1)-2 and 2(k-1)-1, and its stored option picks one. For
    // example, for k = 3 with option 1 saved before, the index is 2*2-2+1 = 3. SaveSelection
    // writes that option before each move.
    return gLayoutChoices[static_cast<std::size_t>(2 * (k - 1) - 2 + StoredOption(before))];
}

void frm18::MakeCandidates(int k) {
    const int bit = QuestionBitList[static_cast<std::size_t>(k) - 1];
    const LabelLayout base = LayoutBeforeQuestion(k);
    LabelLayout other = base;
    if (bit == kAskMiniSheets) {
        // A half sheet: the sheet height halved (the width when the paper lies landscape); a
        // half sheet of one row has no creation-method page.
        if (gLandscape) {
            other.SheetWidth = base.SheetWidth / 2;
        } else {
            other.SheetHeight = base.SheetHeight / 2;
        }
        // A one-row half sheet gets the flag that skips the creation-method page.
        if (other.Down == 1) other.Flags = static_cast<std::int16_t>(other.Flags | kFlagNoCreationPage);
    } else if (bit == kAskOrientation || bit == kAskFoldedCard) {
        // For the return-address and tent-card questions both candidates equal the base; only the
        // flag set in SaveSelection differs.
        ConvertProductLayout(other);
    }
    // Option 0 always keeps the layout as the earlier answers left it.
    gLayoutChoices[static_cast<std::size_t>(2 * k - 2)] = base;
    gLayoutChoices[static_cast<std::size_t>(2 * k - 1)] = other;
}

void frm18::LoadOptions_F18() {
    const int k = CurrentQuestion;
    const int bit = CurrentBit();
    if (bit == 0) return;
    long topic = 0;
    HelpTopic(topic);
    HelpContextID = static_cast<int>(topic);
    // Every frame, drawing and the check box are hidden first; each branch then shows only what
    // its question uses.
    for (int i = 0; i < 8; ++i) fra[i].SetVisible(false);
    picView[0].SetVisible(false);
    picView[1].SetVisible(false);
    chk.SetVisible(false);

    // Moving backwards reuses the candidates kept from the forward pass instead of rebuilding
    // them.
    if (MovingForward) MakeCandidates(k);
    const LabelLayout& choice0 = gLayoutChoices[static_cast<std::size_t>(2 * k - 2)];
    const LabelLayout& choice1 = gLayoutChoices[static_cast<std::size_t>(2 * k - 1)];
    const Question& q = QuestionOf(bit);
    if (bit == kAskMiniSheets) {
        // Option 0's drawing gets a second grid, two sheets of the unchanged layout; option 1
        // shows the changed sheet alone.
        DrawMiniLayout(picView[0], opt[0], choice0, true);
        DrawMiniLayout(picView[1], opt[1], choice1, false);
        opt[0].SetCaption(GetResString(q.caption0));
        opt[1].SetCaption(GetResString(q.caption1));
        chk.SetValue(rt::Val(ReadProgramSetting("PQ Mini Sheets No Show")) != 0 ? forms::vbChecked
                                                                                : forms::vbUnchecked);
        chk.SetCaption(GetResString(1940));
        chk.SetVisible(true);
    } else if (bit == kAskOrientation && TabProduct(gLayout)) {
        gTabMode = true;
        fra[0].SetVisible(true);
        fra[1].SetVisible(true);
        opt[0].SetCaption(GetResString(1907));
        opt[1].SetCaption(GetResString(1917));
    } else if (bit == kAskOrientation) {
        DrawMiniLayout(picView[0], opt[0], choice0, gMiniSheets);
        DrawMiniLayout(picView[1], opt[1], choice1, gMiniSheets);
        const int tall = 1911 + choice0.LabelKind;
        const int wide = 1901 + choice0.LabelKind;
        // The captions follow the shape of choice0's label: a taller-than-wide label gives option
        // 0 the tall caption and option 1 the wide one. The resource numbers are offset by
        // LabelKind.
        const bool portrait = choice0.LabelHeight > choice0.LabelWidth;
        opt[0].SetCaption(GetResString(portrait ? tall : wide));
        opt[1].SetCaption(GetResString(portrait ? wide : tall));
    } else {
        fra[q.pictures].SetVisible(true);
        fra[q.pictures + 1].SetVisible(true);
        opt[0].SetCaption(GetResString(q.caption0));
        opt[1].SetCaption(GetResString(q.caption1));
    }
    // The ask-no-more box keeps option 0.
    const int stored = bit == kAskMiniSheets && chk.Value() == forms::vbChecked ? 0 : StoredOption(bit);
    // The guard keeps opt_Click from showing the mini-sheet popup for this selection, which the
    // code makes, not the user.
    SettingOption = true;
    opt[stored].SetValue(true);
    SettingOption = false;
    // Before activation, Form_Activate does the skip itself.
    if (PageActivated) SkipMiniSheetHalfForm();
}

void frm18::DrawMiniLayout(forms::PictureBox& box, const forms::OptionButton& option,
                           const LabelLayout& layout, bool bDouble) {
    const float s = kMiniTwipsPerInch;
    const int right = static_cast<int>(box.Left + box.Width);
    const int middle = static_cast<int>(option.Top + option.Height / 2);
    // The 72 twips widen the box around the sheet; the box keeps its right edge and is centred
    // vertically on its option.
    const float w = layout.SheetWidth * s + 72;
    const float h = layout.SheetHeight * s + 72;
    box.SetVisible(true);
    box.Cls();
    box.Width = w;
    box.Height = h;
    box.Left = right - w;
    box.Top = middle - h / 2;
    DrawLabelGrid(box, layout, s);
    if (!bDouble) return;
    // The second grid goes to the right of a landscape layout and below a portrait one.
    if ((layout.Flags & kFlagLandscape) != 0) {
        DrawLabelGrid(box, layout, s, SecondGridShiftRight(layout, s), 0);
    } else {
        DrawLabelGrid(box, layout, s, 0, SecondGridShiftDown(layout, s));
    }
}

void frm18::SaveSelection() {
    const int k = CurrentQuestion;
    const int bit = CurrentBit();
    if (bit == 0) return;
    const int index = opt[1].Value() ? 1 : 0;
    // The chosen candidate becomes the current layout for the later questions and pages.
    gLayout = gLayoutChoices[static_cast<std::size_t>(2 * k - 2 + index)];
    switch (bit) {
        case kAskMiniSheets:
            // Option 0, the doubled sheet, means mini sheets.
            gMiniSheets = index == 0;
            WriteProgramSetting("PQ Mini Sheets No Show", std::to_string(chk.Value()).c_str());
            break;
        case kAskOrientation:
            gLandscape = (gLayout.Flags & kFlagLandscape) != 0;
            break;
        case kAskReturnAddress:
            gRALabel = index == 0;
            break;
        case kAskTentCard:
            gTentCard = index == 1;
            break;
        default:
            break;
    }
    // The saved option is what StoredOption returns when the page is loaded again and when
    // LayoutBeforeQuestion picks the base of the next question.
    WriteProgramSetting(QuestionOf(bit).setting, std::to_string(index).c_str());
}

bool frm18::SkipMiniSheetHalfForm() {
    if (CurrentBit() != kAskMiniSheets || rt::Val(ReadProgramSetting("PQ Mini Sheets No Show")) == 0)
        return false;
    // Before activation the direction comes from how the page was entered; after that, from the
    // last move within the page.
    const bool forwards = PageActivated ? MovingForward : gQuestionsForward;
    if (forwards) {
        // cmdNext_Click saves the current selection, which a checked box has set to option 0. The
        // mini-sheet question appears only once, so the chained load cannot skip again.
        cmdNext_Click();
    } else {
        cmdBack_Click();
    }
    return true;
}

void frm18::opt_Click(int Index) {
    cmdNext.SetEnabled(true);
    cmdNext.SetDefault(true);
    if (cmdNext.Visible()) cmdNext.SetFocus();
    // The popup appears only when the user picks the halved sheet.
    if (!SettingOption && CurrentBit() == kAskMiniSheets && Index == 1) ShowHelpPopup(2036);
}

// Even pictures stand beside option 0 and odd pictures beside option 1.
void frm18::imgOpt_Click(int Index) { opt[Index % 2].SetValue(true); }

void frm18::picView_Click(int Index) {
    // A disabled option 1 (box checked) ignores clicks on its drawing.
    if (opt[Index].Enabled()) opt[Index].SetValue(true);
}

void frm18::chk_Click() {
    // Checking the box moves the selection to option 0 and locks option 1; unchecking unlocks it.
    if (opt[1].Value()) opt[0].SetValue(true);
    opt[1].SetEnabled(chk.Value() == forms::vbUnchecked);
}

void frm18::Form_Activate() {
    Activated();
    if (cmdNext.Visible() && cmdNext.Enabled()) cmdNext.SetFocus();
    SkipMiniSheetHalfForm();
    PageActivated = true;
}

void frm18::cmdNext_Click() {
    CloseHelp();
    SaveSelection();
    // Option 1 is re-enabled because only the mini-sheet question locks it.
    opt[1].SetEnabled(true);
    if (CurrentQuestion < QuestionCount) {
        ++CurrentQuestion;
        MovingForward = true;
        LoadOptions_F18();
        return;
    }
    LeaveTo(Flow_frm18_Next(true));
}

void frm18::cmdBack_Click() {
    CloseHelp();
    SaveSelection();
    if (CurrentQuestion < 2) {
        LeaveTo(Flow_frm18_Back(true));
        return;
    }
    --CurrentQuestion;
    MovingForward = false;
    LoadOptions_F18();
}

void frm18::cmdCancel_Click() { AskCancel(); }

void frm18::Form_Unload(int& Cancel) {
    ConfirmUnload(Cancel);
    // The questions page is released only when the unload goes ahead.
    if (Cancel == 0) ReleaseQuestionsPage();
}

}  // namespace kelto
