/*
 * Holds a bar's bands, each with its tools, all looked up by case-insensitive name, the first
 * match winning. Events go to the handlers of the ActiveBarArray the bar belongs to, with the
 * bar's Index(), or else to the bar's own handlers. A combo tool behaves as an edit field.
 * SetToolFocus records the active tool, and DefaultKeyDown then DefaultChar edit its Text, caret
 * and selected flag, with pendingChar_ set by the key-down deciding whether the following
 * character is taken. The User methods act as a person would for the operator and scripts: they
 * check the tool can be reached, fail through op::Fail, and run the action through
 * forms::RunAsEvent.
 */
#include "platform/toolbar/toolbar.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/operator/script.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace bar {

namespace {

// The selected text (always the whole text) taken away.
void ClearSelected(Tool& t) {
    t.Text.clear();
    t.caret = 0;
    t.selected = false;
}

}  // namespace

// Takes the first entry whose start matches text without regard to case. For example, list
// {"Arial", "Courier"} and text "cou" give index 1, Text "Courier" and caret 7. An empty text
// matches the first entry, and with no match Text is left as it was and -1 is returned.
int Tool::SelectString(const std::string& text) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].size() >= text.size() && rt::EqualNoCase(list[i].substr(0, text.size()), text)) {
            Text = list[i];
            caret = static_cast<int>(Text.size());
            selected = false;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Design and lookup ----

Band& ActiveBar::AddBand(const std::string& name, bool popup) {
    // The returned reference points into bands_ and stays valid only until the next push_back into
    // it; AddTool's reference likewise lasts until its band's tools grow.
    Band b;
    b.name = name;
    b.popup = popup;
    bands_.push_back(b);
    return bands_.back();
}

// An unknown band raises kErrNoTool through Bands. Duplicate tool names are accepted, and lookups
// then find the first.
Tool& ActiveBar::AddTool(const std::string& band, const std::string& name, int type) {
    Band& b = Bands(band);
    Tool t;
    t.name = name;
    t.type = type;
    b.tools.push_back(t);
    return b.tools.back();
}

Band& ActiveBar::Bands(const std::string& name) {
    for (Band& b : bands_) {
        if (rt::EqualNoCase(b.name, name)) return b;
    }
    rt::Raise(kErrNoTool, "Invalid key: " + name);
}

Tool& ActiveBar::ToolOf(const std::string& band, const std::string& name) {
    for (Tool& t : Bands(band).tools) {
        if (rt::EqualNoCase(t.name, name)) return t;
    }
    rt::Raise(kErrNoTool, "Invalid key: " + name);
}

// Searches every band in order, so a name used in two bands resolves to the first band's tool.
std::pair<Band*, Tool*> ActiveBar::Locate(const std::string& name) {
    for (Band& b : bands_) {
        for (Tool& t : b.tools) {
            if (rt::EqualNoCase(t.name, name)) return {&b, &t};
        }
    }
    return {nullptr, nullptr};
}

Tool* ActiveBar::FindTool(const std::string& name) { return Locate(name).second; }

// Bands, tools and bar settings are copied only when the source is an ActiveBar too.
void ActiveBar::AssignProps(const forms::Control& from) {
    Control::AssignProps(from);
    if (auto* b = dynamic_cast<const ActiveBar*>(&from)) {
        bands_ = b->bands_;
        Font2 = b->Font2;
        AutoSizeChildren = b->AutoSizeChildren;
    }
}

// Counts every call in recalcs; inside a PictureBox the bar fills that box's client area.
void ActiveBar::RecalcLayout() {
    ++recalcs;
    if (auto* holder = dynamic_cast<const forms::PictureBox*>(Container()))
        Move(0, 0, holder->ClientWidthTwips(), holder->ClientHeightTwips());
}

// ---- Focus ----

void ActiveBar::SetToolFocus(const std::string& band, const std::string& name) {
    // Raises error 5 for a tool that is not a combo or is disabled. Otherwise it stores the tool's
    // own spelling of the name, puts the caret at the end and selects the whole text.
    Tool& t = ToolOf(band, name);
    if (t.type != kToolCombo || !t.Enabled) rt::Raise(5);
    activeBand_ = band;
    activeTool_ = t.name;
    t.caret = static_cast<int>(t.Text.size());
    t.selected = true;
    if (!HasFocus()) Control::SetFocus();
}

// Found by name alone across all bands, so the first tool of that name is the active one.
Tool* ActiveBar::ActiveTool() {
    if (activeTool_.empty()) return nullptr;
    auto [b, t] = Locate(activeTool_);
    return t;
}

// ---- Events ----

ActiveBarArray* ActiveBar::ArrayOf() const { return dynamic_cast<ActiveBarArray*>(Array()); }

void ActiveBar::RaiseToolClick(Tool& t) {
    if (auto* a = ArrayOf()) {
        if (a->ToolClick) a->ToolClick(Index(), t);
    } else if (ToolClick) {
        ToolClick(t);
    }
}

void ActiveBar::RaiseComboSelChange(Tool& t) {
    if (auto* a = ArrayOf()) {
        if (a->ComboSelChange) a->ComboSelChange(Index(), t);
    } else if (ComboSelChange) {
        ComboSelChange(t);
    }
}

void ActiveBar::RaiseComboChange(Tool& t) {
    if (auto* a = ArrayOf()) {
        if (a->ComboChange) a->ComboChange(Index(), t);
    } else if (ComboChange) {
        ComboChange(t);
    }
}

// A handler may set keyCode to 0 to swallow the key; the false result then stops the default
// editing.
bool ActiveBar::RaiseComboKeyDown(Tool& t, int& keyCode, int shift) {
    auto [band, tool] = Locate(t.name);
    if (auto* a = ArrayOf()) {
        if (a->ComboKeyDown) a->ComboKeyDown(Index(), *band, t, keyCode, shift);
    } else if (ComboKeyDown) {
        ComboKeyDown(*band, t, keyCode, shift);
    }
    return keyCode != 0;
}

// ---- A person's input ----

void ActiveBar::UserClickTool(const std::string& name) {
    forms::CheckReachable(*this);
    auto [band, t] = Locate(name);
    if (!t) op::Fail(FullName() + " has no tool " + op::Readable(name));
    if (!t->Enabled || !t->Visible)
        op::Fail(FullName() + ": the tool " + op::Readable(name) + " is not available");
    // Clicking a combo gives it the focus instead of raising ToolClick.
    if (t->type == kToolCombo) {
        UserClickCombo(name);
        return;
    }
    forms::RunAsEvent([&] { RaiseToolClick(*t); });
}

void ActiveBar::UserClickCombo(const std::string& name) {
    forms::CheckReachable(*this);
    auto [band, t] = Locate(name);
    if (!t || t->type != kToolCombo) op::Fail(FullName() + " has no combo " + op::Readable(name));
    if (!t->Enabled) op::Fail(FullName() + ": the combo " + op::Readable(name) + " is disabled");
    const std::string bandName = band->name;
    forms::RunAsEvent([&] { SetToolFocus(bandName, name); });
}

void ActiveBar::UserPickEntry(const std::string& name, const std::string& entry) {
    forms::CheckReachable(*this);
    auto [band, t] = Locate(name);
    if (!t || t->type != kToolCombo) op::Fail(FullName() + " has no combo " + op::Readable(name));
    if (!t->Enabled) op::Fail(FullName() + ": the combo " + op::Readable(name) + " is disabled");
    // An exact match is preferred before a case-insensitive one: with list {"abc", "ABC"}, entry
    // "ABC" picks index 1, not 0.
    int found = -1;
    for (int i = 0; i < t->ListCount() && found < 0; ++i) {
        if (t->list[static_cast<std::size_t>(i)] == entry) found = i;
    }
    for (int i = 0; i < t->ListCount() && found < 0; ++i) {
        if (rt::EqualNoCase(t->list[static_cast<std::size_t>(i)], entry)) found = i;
    }
    if (found < 0)
        op::Fail(FullName() + ": the combo " + op::Readable(name) + " has no entry " + op::Quote(entry));
    const std::string bandName = band->name;
    Tool* tool = t;
    // Focus comes first because it selects the whole text; the picked entry then replaces the text
    // and clears that selection before ComboSelChange sees it.
    forms::RunAsEvent([&] {
        SetToolFocus(bandName, name);
        tool->Text = tool->list[static_cast<std::size_t>(found)];
        tool->caret = static_cast<int>(tool->Text.size());
        tool->selected = false;
        RaiseComboSelChange(*tool);
    });
}

// "Tool" clicks a tool and "Combo=Entry" picks an entry. The split is at the first '=', so an
// entry may itself contain '='. Failures end in op::Fail, so a return is always true.
bool ActiveBar::ScriptChoose(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) {
        UserClickTool(text);
    } else {
        UserPickEntry(text.substr(0, eq), text.substr(eq + 1));
    }
    return true;
}

// The right button only asks QueryCustomize and is not handled as a click.
void ActiveBar::UserClick(int button, int shift, float x, float y) {
    if (button == forms::vbRightButton) {
        bool cancel = false;
        if (auto* a = ArrayOf()) {
            if (a->QueryCustomize) a->QueryCustomize(Index(), cancel);
        } else if (QueryCustomize) {
            QueryCustomize(cancel);
        }
        return;
    }
    Control::UserClick(button, shift, x, y);
}

void ActiveBar::DefaultKeyDown(int keyCode, int shift) {
    // Cleared first, so a key that arrives without focus, without an active combo or swallowed by
    // the handler lets no following character through.
    pendingChar_ = false;
    if (!HasFocus()) return;
    Tool* t = ActiveTool();
    if (!t) return;
    if (!RaiseComboKeyDown(*t, keyCode, shift)) return;
    // The key as the combo's edit field takes it: a move ends the selection, Delete takes the
    // selected text or the character after the caret.
    const int size = static_cast<int>(t->Text.size());
    t->caret = std::clamp(t->caret, 0, size);
    const bool selected = t->selected;
    if (keyCode == forms::vbKeyLeft || keyCode == forms::vbKeyRight || keyCode == forms::vbKeyHome ||
        keyCode == forms::vbKeyEnd)
        t->selected = false;
    // With the whole text selected, Left goes to 0 and Right to the end. For example, "abc"
    // selected and Right gives caret 3 with nothing selected.
    if (keyCode == forms::vbKeyLeft) t->caret = selected ? 0 : std::max(0, t->caret - 1);
    if (keyCode == forms::vbKeyRight) t->caret = selected ? size : std::min(size, t->caret + 1);
    if (keyCode == forms::vbKeyHome) t->caret = 0;
    if (keyCode == forms::vbKeyEnd) t->caret = size;
    if (keyCode == forms::vbKeyDelete && selected && size > 0) {
        ClearSelected(*t);
        RaiseComboChange(*t);
    } else if (keyCode == forms::vbKeyDelete && t->caret < size) {
        t->selected = false;
        t->Text.erase(static_cast<std::size_t>(t->caret), 1);
        RaiseComboChange(*t);
    }
    // Tab and Return type no character into the combo.
    pendingChar_ = keyCode != forms::vbKeyTab && keyCode != forms::vbKeyReturn;
}

void ActiveBar::DefaultChar(int keyAscii) {
    if (!HasFocus()) return;
    Tool* t = ActiveTool();
    if (!t || !pendingChar_) return;
    // Control characters are ignored, except Backspace (8).
    if (keyAscii < 32 && keyAscii != 8) return;
    t->caret = std::clamp(t->caret, 0, static_cast<int>(t->Text.size()));
    // What is typed over the selection replaces it; Backspace takes it away.
    const bool replaced = t->selected && !t->Text.empty();
    if (t->selected) ClearSelected(*t);
    if (keyAscii == 8) {
        // Backspace over a selection only clears the text (already done above); without one it
        // needs a character before the caret.
        if (!replaced && t->caret == 0) return;
        if (!replaced) t->Text.erase(static_cast<std::size_t>(--t->caret), 1);
        RaiseComboChange(*t);
        return;
    }
    // A positive limit caps the length. With limit 3 and text "abc", typing 'd' beeps and changes
    // nothing, while typing over a selection always fits because the text was cleared first.
    if (t->limit > 0 && static_cast<int>(t->Text.size()) >= t->limit) {
        forms::Beep();
        return;
    }
    t->Text.insert(static_cast<std::size_t>(t->caret++), 1, static_cast<char>(keyAscii));
    RaiseComboChange(*t);
}

}  // namespace bar
