// The formatting toolbar control: bands of tools, as a control of the forms toolkit.
//
//     bar::ActiveBar ActiveBar1{this, "ActiveBar1"};
//     ActiveBar1.AddBand("Standard");
//     ActiveBar1.AddTool("Standard", "FontName", bar::kToolCombo);
//     ActiveBar1.Tool("Standard", "Bold").Checked = true;
//
// Tools are buttons (with a picture, a checked state and, for a pop-up tool, the band it opens)
// or combos (a list, a text, a limit on the typed text). The bands and tools are the form's
// design; the program finds them by name (RtError 35600 for a band or tool that is not there).
//
// Events, by the control's numbers:
//   9  ToolClick(tool): a button tool was clicked (also a tool of a pop-up band);
//   13 ComboSelChange(tool): an entry of a combo's list was picked (never on typing or when code
//      sets the text);
//   14 ComboChange(tool): a person's key changed a combo's text (never when code sets it);
//   29 QueryCustomize(cancel): a person would customize the bar (right click); cancel stops it;
//   30 ComboKeyDown(band, tool, keyCode, shift): a key in a combo, before it is applied; a key
//      code set to 0 is not applied;
//   31 QueryDock(allow): a person would drag a band off the bar; 0 keeps it docked.
// A control array of toolbars raises them with the index first.
//
// Placing: a bar is designed into a holder picture box and docked there by RecalcLayout (it then
// fills the holder's client area); a bar placed on the form itself keeps its own place.
//
// A person's input: clicking a tool, picking a combo entry, clicking into a combo (the bar takes
// the focus with that combo active and its text selected whole, so that what is typed replaces
// it) and typing there. Session scripts choose "Tool" (a button is clicked, a combo takes the
// focus) or "Tool=entry" (a combo's entry is picked).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/metrics.h"
#include "platform/forms/picture.h"

namespace bar {

constexpr int kToolButton = 0;
constexpr int kToolCombo = 1;
constexpr int kErrNoTool = 35600;

constexpr int kEventToolClick = 9;
constexpr int kEventComboSelChange = 13;
constexpr int kEventComboChange = 14;
constexpr int kEventQueryCustomize = 29;
constexpr int kEventComboKeyDown = 30;
constexpr int kEventQueryDock = 31;

struct Tool {
    std::string name;
    int type = kToolButton;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    std::string ToolTipText;
    std::string Caption;  // the text beside its picture in a pop-up band; its name when empty
    float Width = 0;      // pixels
    // Buttons.
    forms::Picture picture;
    forms::Color maskColor = 0;
    std::string subBand;  // the pop-up band a click opens
    // Combos.
    std::vector<std::string> list;
    std::string Text;
    int limit = 0;  // 0: no limit on the typed text
    int comboSetting = 0;
    int caret = 0;          // where typing goes
    bool selected = false;  // the whole text is selected: what is typed replaces it

    void SetPicture(const forms::Picture& p, forms::Color mask) {
        picture = p;
        maskColor = mask;
    }
    void AddItem(const std::string& item) { list.push_back(item); }
    void Clear() { list.clear(); }
    int ListCount() const { return static_cast<int>(list.size()); }
    // CB_SELECTSTRING from the list's start: the first entry that begins with text (without
    // regard to letter case) becomes the text; its index, -1 when none.
    int SelectString(const std::string& text);
    // CB_LIMITTEXT: typing beyond n characters is refused (0: no limit).
    void LimitText(int n) { limit = n < 0 ? 0 : n; }
};

struct Band {
    std::string name;
    int Flags = 0;
    bool popup = false;
    std::vector<Tool> tools;
};

class ActiveBar;

class ActiveBarArray;

class ActiveBar : public forms::ControlOf<ActiveBar> {
public:
    ActiveBar() = default;
    ActiveBar(forms::Form* form, const std::string& name, forms::Control* container = nullptr, int index = -1)
        : ControlOf(form, name, container, index) {}
    const char* TypeName() const override { return "ActiveBar"; }

    // ---- Design ----
    Band& AddBand(const std::string& name, bool popup = false);
    Tool& AddTool(const std::string& band, const std::string& name, int type = kToolButton);
    // ---- Bands and tools by name (RtError kErrNoTool when missing) ----
    Band& Bands(const std::string& name);
    Tool& ToolOf(const std::string& band, const std::string& name);
    const std::vector<Band>& AllBands() const { return bands_; }
    // A tool by name in any band (the first), nullptr when none.
    Tool* FindTool(const std::string& name);

    // The second font (the combos' text).
    forms::Font Font2;
    // Settings the program makes without further use.
    int AutoSizeChildren = 0;
    int recalcs = 0;
    // Lays the bar out again. A bar standing in a holder (a picture box as its container) is
    // docked there: it takes the holder's whole client area. A bar on the form keeps the
    // place it was given.
    void RecalcLayout();

    // ---- Focus inside the bar ----
    // Gives the bar the focus with the combo tool active, its text selected whole (RtError 5 as
    // Control::SetFocus).
    void SetToolFocus(const std::string& band, const std::string& name);
    Tool* ActiveTool();

    // ---- Events (see the top) ----
    std::function<void(Tool&)> ToolClick;
    std::function<void(Tool&)> ComboSelChange;
    std::function<void(Tool&)> ComboChange;
    std::function<void(bool& Cancel)> QueryCustomize;
    std::function<void(Band&, Tool&, int& KeyCode, int Shift)> ComboKeyDown;
    std::function<void(int& Allow)> QueryDock;

    // ---- A person's input ----
    void UserClickTool(const std::string& name);
    void UserPickEntry(const std::string& tool, const std::string& entry);
    void UserClickCombo(const std::string& tool);
    bool ScriptChoose(const std::string& text) override;

    bool CanTakeFocus() const override { return true; }
    bool WantsTab() const override { return true; }
    bool WantsEnter() const override { return true; }
    void UserClick(int button, int shift, float x, float y) override;
    void DefaultKeyDown(int keyCode, int shift) override;
    void DefaultChar(int keyAscii) override;
    void AssignProps(const forms::Control& from) override;

private:
    ActiveBarArray* ArrayOf() const;
    void RaiseToolClick(Tool& t);
    void RaiseComboSelChange(Tool& t);
    void RaiseComboChange(Tool& t);
    bool RaiseComboKeyDown(Tool& t, int& keyCode, int shift);
    std::pair<Band*, Tool*> Locate(const std::string& name);

    std::vector<Band> bands_;
    std::string activeBand_, activeTool_;
    bool pendingChar_ = true;  // the key-down of the character was not cancelled
};

class ActiveBarArray : public forms::ControlArray<ActiveBar> {
public:
    using ControlArray::ControlArray;
    std::function<void(int Index, Tool&)> ToolClick;
    std::function<void(int Index, Tool&)> ComboSelChange;
    std::function<void(int Index, Tool&)> ComboChange;
    std::function<void(int Index, bool& Cancel)> QueryCustomize;
    std::function<void(int Index, Band&, Tool&, int& KeyCode, int Shift)> ComboKeyDown;
    std::function<void(int Index, int& Allow)> QueryDock;
};

}  // namespace bar
