#include "platform/forms/keyboard.h"

#include <cctype>
#include <cstring>
#include <map>

#include "platform/forms/form.h"
#include "platform/forms/internal.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"
#include "platform/system/eventloop.h"
#include "platform/system/helpviewer.h"

namespace forms {
namespace {

// The most strokes one {key n} may stand for.
constexpr int kMostRepeats = 1000;

struct NamedKey {
    int code;
    int ch;
};

const std::map<std::string, NamedKey>& Names() {
    static const std::map<std::string, NamedKey> names = {
        {"enter", {vbKeyReturn, 13}},  {"return", {vbKeyReturn, 13}}, {"tab", {vbKeyTab, 9}},
        {"backspace", {vbKeyBack, 8}}, {"bs", {vbKeyBack, 8}},        {"bksp", {vbKeyBack, 8}},
        {"esc", {vbKeyEscape, 27}},    {"escape", {vbKeyEscape, 27}}, {"delete", {vbKeyDelete, 0}},
        {"del", {vbKeyDelete, 0}},     {"insert", {vbKeyInsert, 0}},  {"ins", {vbKeyInsert, 0}},
        {"home", {vbKeyHome, 0}},      {"end", {vbKeyEnd, 0}},        {"pgup", {vbKeyPageUp, 0}},
        {"pgdn", {vbKeyPageDown, 0}},  {"up", {vbKeyUp, 0}},          {"down", {vbKeyDown, 0}},
        {"left", {vbKeyLeft, 0}},      {"right", {vbKeyRight, 0}},    {"space", {vbKeySpace, 32}},
    };
    return names;
}

// The key of a character on a US keyboard, and whether Shift makes it.
bool KeyOfChar(unsigned char c, int& code, bool& shifted) {
    shifted = false;
    if (c >= 'a' && c <= 'z') {
        code = c - 'a' + 'A';
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        code = c;
        shifted = true;
        return true;
    }
    if (c >= '0' && c <= '9') {
        code = c;
        return true;
    }
    if (c == ' ') {
        code = vbKeySpace;
        return true;
    }
    static const char* const plain = "-=[]\\;',./`";
    static const int plainCodes[] = {189, 187, 219, 221, 220, 186, 222, 188, 190, 191, 192};
    static const char* const shiftedSigns = "!@#$%^&*()_+{}|:\"<>?~";
    static const int shiftedCodes[] = {49,  50,  51,  52,  53,  54,  55,  56,  57,  48, 189,
                                       187, 219, 221, 220, 186, 222, 188, 190, 191, 192};
    if (const char* p = std::strchr(plain, c); p && c) {
        code = plainCodes[p - plain];
        return true;
    }
    if (const char* p = std::strchr(shiftedSigns, c); p && c) {
        code = shiftedCodes[p - shiftedSigns];
        shifted = true;
        return true;
    }
    return false;
}

KeyStroke NamedStroke(const NamedKey& key, int modifiers);

KeyStroke CharStroke(unsigned char c, int modifiers) {
    if (c == '\t') return NamedStroke({vbKeyTab, 9}, modifiers);
    if (c == '\n' || c == '\r') return NamedStroke({vbKeyReturn, 13}, modifiers);
    KeyStroke k;
    int code = 0;
    bool shifted = false;
    if (!KeyOfChar(c, code, shifted)) {
        k.ch = c;  // no key of its own
        return k;
    }
    k.keyCode = code;
    k.shift = modifiers | (shifted ? vbShiftMask : 0);
    if (modifiers & vbAltMask) {
        k.ch = 0;
    } else if (modifiers & vbCtrlMask) {
        k.ch = (code >= 'A' && code <= 'Z') ? code - 'A' + 1 : 0;
    } else if ((modifiers & vbShiftMask) && c >= 'a' && c <= 'z') {
        k.ch = c - 'a' + 'A';
    } else {
        k.ch = c;
    }
    return k;
}

KeyStroke NamedStroke(const NamedKey& key, int modifiers) {
    KeyStroke k;
    k.keyCode = key.code;
    k.shift = modifiers;
    k.ch = (modifiers & (vbCtrlMask | vbAltMask)) ? 0 : key.ch;
    return k;
}

void Parse(const std::string& s, std::size_t& i, int modifiers, bool inGroup, std::vector<KeyStroke>& out) {
    int held = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '^' || c == '+' || c == '%') {
            held |= c == '^' ? vbCtrlMask : c == '+' ? vbShiftMask : vbAltMask;
            ++i;
            continue;
        }
        const int mods = modifiers | held;
        held = 0;
        if (c == '(') {
            ++i;
            Parse(s, i, mods, true, out);
            continue;
        }
        if (c == ')') {
            if (!inGroup) rt::Raise(5);
            ++i;
            return;
        }
        if (c == '~') {
            out.push_back(NamedStroke({vbKeyReturn, 13}, mods));
            ++i;
            continue;
        }
        if (c == '{') {
            // "{}}" and "{{}" name the braces themselves.
            std::size_t close = s.find('}', i + 2);
            if (close == std::string::npos) rt::Raise(5);
            std::string body = s.substr(i + 1, close - i - 1);
            i = close + 1;
            int repeat = 1;
            auto space = body.find(' ');
            if (space != std::string::npos && space > 0) {
                std::string count = body.substr(space + 1);
                if (count.empty()) rt::Raise(5);
                if (count.size() > 4) rt::Raise(5);
                for (char d : count) {
                    if (!std::isdigit(static_cast<unsigned char>(d))) rt::Raise(5);
                }
                repeat = std::atoi(count.c_str());
                if (repeat > kMostRepeats) rt::Raise(5);
                body = body.substr(0, space);
            }
            KeyStroke k;
            if (body.size() == 1) {
                k = CharStroke(static_cast<unsigned char>(body[0]), mods);
            } else {
                const std::string name = rt::LCase(body);
                auto it = Names().find(name);
                if (it != Names().end()) {
                    k = NamedStroke(it->second, mods);
                } else if (name.size() >= 2 && name[0] == 'f' &&
                           std::isdigit(static_cast<unsigned char>(name[1]))) {
                    const int n = std::atoi(name.c_str() + 1);
                    if (n < 1 || n > 16) rt::Raise(5);
                    k = NamedStroke({vbKeyF1 + n - 1, 0}, mods);
                } else {
                    rt::Raise(5);
                }
            }
            for (int r = 0; r < repeat; ++r) out.push_back(k);
            continue;
        }
        if (c == '}') rt::Raise(5);
        out.push_back(CharStroke(static_cast<unsigned char>(c), mods));
        ++i;
    }
    if (inGroup || held != 0) rt::Raise(5);
}

Control* FocusOn(Form* f) {
    Control* c = forms::ActiveControl();
    if (!c || c->Parent() != f || !c->Visible() || !c->EffectivelyEnabled()) return nullptr;
    return c;
}

bool Usable(CommandButton* b) { return b && b->Visible() && b->EffectivelyEnabled(); }

std::function<void(int)> gContextHelp;

// F1: the help topic of the focused control, else of its containers, else of the form.
void ContextHelp(Form& f, const Control* c) {
    int context = 0;
    for (const Control* k = c; k != nullptr && context == 0; k = k->Container()) context = k->HelpContextID;
    if (context == 0) context = f.HelpContextID;
    if (context == 0) return;
    if (gContextHelp) {
        gContextHelp(context);
        return;
    }
    const std::string helpFile = sys::AppHelpFile();
    if (helpFile.empty()) return;
    sys::WinHelp(f.hWnd(), helpFile, sys::HELP_CONTEXT, static_cast<std::uint32_t>(context));
}

}  // namespace

std::vector<KeyStroke> ParseKeys(const std::string& keys) {
    std::vector<KeyStroke> out;
    std::size_t i = 0;
    Parse(keys, i, 0, false, out);
    return out;
}

namespace {
int gStrokeShift = 0;
bool gShiftDown = false;

// The Shift key itself going down or up, for a focused control that takes it (WantsShiftKey).
void ShiftKey(Form* f, bool down) {
    gShiftDown = down;
    if (!f || !f->Loaded() || !f->Visible()) return;
    Control* c = FocusOn(f);
    if (!c || !c->WantsShiftKey()) return;
    EventScope scope;
    int code = vbKeyShift;
    if (down) {
        c->RaiseKeyDown(code, vbShiftMask);
    } else {
        c->RaiseKeyUp(code, 0);
    }
}

}  // namespace

int KeyboardShift() { return gStrokeShift; }

void ReleaseModifiers() {
    if (gShiftDown) ShiftKey(forms::ActiveForm(), false);
}

void PressKey(const KeyStroke& key) {
    Form* f = forms::ActiveForm();
    if (!f || !f->Loaded() || !f->Visible()) return;
    if (key.keyCode != 0 && ((key.shift & vbShiftMask) != 0) != gShiftDown) {
        ShiftKey(f, !gShiftDown);
        if (forms::ActiveForm() != f || !f->Loaded() || !f->Visible()) return;
    }
    EventScope scope;
    struct Held {
        int previous;
        explicit Held(int shift) : previous(gStrokeShift) { gStrokeShift = shift; }
        ~Held() { gStrokeShift = previous; }
    } held(key.shift & (vbShiftMask | vbCtrlMask | vbAltMask));
    Control* c = FocusOn(f);
    const int plainMods = key.shift & (vbCtrlMask | vbAltMask);

    if (key.keyCode == vbKeyReturn && plainMods == 0 && !(c && c->WantsEnter())) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (!Usable(b)) b = f->DefaultButton();
        if (Usable(b)) {
            b->RaiseClick();
            return;
        }
    }
    if (key.keyCode == vbKeyEscape && key.shift == 0) {
        CommandButton* b = f->CancelButton();
        if (Usable(b)) {
            b->RaiseClick();
            return;
        }
    }
    if (key.keyCode == vbKeyTab && plainMods == 0 && !(c && c->WantsTab())) {
        f->MoveFocus((key.shift & vbShiftMask) != 0);
        return;
    }

    if (key.keyCode != 0) {
        int code = key.keyCode;
        if (f->KeyPreview) f->Form_KeyDown(code, key.shift);
        if (code != 0 && c) c->RaiseKeyDown(code, key.shift);
        if (code != 0 && c && f->Loaded()) c->DefaultKeyDown(code, key.shift);
        if (code == vbKeyF1 && key.shift == 0 && f->Loaded()) ContextHelp(*f, FocusOn(f));
    }
    if (key.ch != 0 && f->Loaded()) {
        int ascii = key.ch;
        if (f->KeyPreview) f->Form_KeyPress(ascii);
        if (ascii != 0 && c) c->RaiseKeyPress(ascii);
        if (ascii != 0 && c && f->Loaded()) c->DefaultChar(ascii);
    }
    if (key.keyCode != 0 && f->Loaded()) {
        int code = key.keyCode;
        if (f->KeyPreview) f->Form_KeyUp(code, key.shift);
        Control* now = FocusOn(f);
        if (code != 0 && now) now->RaiseKeyUp(code, key.shift);
    }
}

void PressKeys(const std::string& keys) {
    for (const KeyStroke& k : ParseKeys(keys)) PressKey(k);
    ReleaseModifiers();
}

void SendKeys(const std::string& keys, bool wait) {
    std::vector<KeyStroke> strokes = ParseKeys(keys);
    if (wait) {
        for (const KeyStroke& k : strokes) PressKey(k);
        ReleaseModifiers();
        return;
    }
    sys::PostWork([strokes] {
        for (const KeyStroke& k : strokes) PressKey(k);
        ReleaseModifiers();
    });
}

void SetContextHelp(std::function<void(int contextId)> show) { gContextHelp = std::move(show); }

void ResetKeyboardState() {
    gStrokeShift = 0;
    gShiftDown = false;
    gContextHelp = nullptr;
}

}  // namespace forms
