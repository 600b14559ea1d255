#include "platform/forms/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/form.h"
#include "platform/forms/internal.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/clipboard.h"
#include "platform/system/eventloop.h"

namespace forms {
namespace {

// ---- Editable text (text boxes and the edit part of combo boxes) ----

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

void Replace(EditState& e, const std::string& with) {
    e.text.replace(static_cast<std::size_t>(e.selStart), static_cast<std::size_t>(e.selLength), with);
    e.selStart += static_cast<int>(with.size());
    e.selLength = 0;
}

// The person types or pastes s over the selection; what exceeds maxLength is refused (a
// typed character with a beep). True when the text changed.
bool TypeOver(EditState& e, std::string s, int maxLength, bool beepWhenFull) {
    if (maxLength > 0) {
        const int room = maxLength - (static_cast<int>(e.text.size()) - e.selLength);
        if (room < static_cast<int>(s.size())) {
            if (beepWhenFull) Beep();
            s = s.substr(0, static_cast<std::size_t>(std::max(0, room)));
        }
    }
    if (s.empty() && e.selLength == 0) return false;
    Replace(e, s);
    return true;
}

bool DeleteSelection(EditState& e) {
    if (e.selLength == 0) return false;
    Replace(e, "");
    return true;
}

bool EditKeyDown(EditState& e, int keyCode, int shift, bool locked) {
    const int len = static_cast<int>(e.text.size());
    const bool extend = (shift & vbShiftMask) != 0;
    switch (keyCode) {
        case vbKeyDelete:
            if (locked) return false;
            if (DeleteSelection(e)) return true;
            if (e.selStart < len) {
                e.text.erase(static_cast<std::size_t>(e.selStart), 1);
                return true;
            }
            return false;
        case vbKeyLeft:
            if (e.selLength > 0 && !extend) {
                e.selLength = 0;
            } else if (e.selStart > 0) {
                --e.selStart;
                if (extend) ++e.selLength;
            }
            return false;
        case vbKeyRight:
            if (extend) {
                if (e.selStart + e.selLength < len) ++e.selLength;
            } else if (e.selLength > 0) {
                e.selStart += e.selLength;
                e.selLength = 0;
            } else if (e.selStart < len) {
                ++e.selStart;
            }
            return false;
        case vbKeyHome:
            if (extend)
                e.selLength += e.selStart;
            else
                e.selLength = 0;
            e.selStart = 0;
            return false;
        case vbKeyEnd:
            if (extend) {
                e.selLength = len - e.selStart;
            } else {
                e.selStart = len;
                e.selLength = 0;
            }
            return false;
        default:
            return false;
    }
}

void CopyToClipboard(const std::string& s) {
    try {
        sys::ClipboardClear();
        sys::ClipboardSetText(s);
    } catch (const rt::RtError&) {
        // The clipboard is held by another program: nothing is copied, as the edit control does.
    }
}

std::string PasteText(bool multiLine) {
    std::string s;
    try {
        s = sys::ClipboardGetText();
    } catch (const rt::RtError&) {
        return "";
    }
    if (!multiLine) {
        auto end = s.find_first_of("\r\n");
        if (end != std::string::npos) s.erase(end);
    }
    return s;
}

// Characters an edit control takes: true when the text changed.
bool EditChar(EditState& e, int keyAscii, int maxLength, bool locked, bool multiLine) {
    switch (keyAscii) {
        case 8:  // Backspace
            if (locked) return false;
            if (DeleteSelection(e)) return true;
            if (e.selStart > 0) {
                e.text.erase(static_cast<std::size_t>(e.selStart - 1), 1);
                --e.selStart;
                return true;
            }
            return false;
        case 3:  // Ctrl+C
            if (e.selLength > 0)
                CopyToClipboard(e.text.substr(static_cast<std::size_t>(e.selStart),
                                              static_cast<std::size_t>(e.selLength)));
            return false;
        case 24:  // Ctrl+X
            if (e.selLength == 0 || locked) return false;
            CopyToClipboard(
                e.text.substr(static_cast<std::size_t>(e.selStart), static_cast<std::size_t>(e.selLength)));
            return DeleteSelection(e);
        case 22:  // Ctrl+V
            if (locked) return false;
            return TypeOver(e, PasteText(multiLine), maxLength, false);
        case 13:
            if (!multiLine || locked) return false;
            return TypeOver(e, "\r\n", maxLength, true);
        default:
            if (keyAscii < 32 || keyAscii > 255 || locked) return false;
            return TypeOver(e, std::string(1, static_cast<char>(keyAscii)), maxLength, true);
    }
}

}  // namespace

// ---- CommandButton ----

void CommandButton::SetCaption(const std::string& caption) { caption_ = caption; }

void CommandButton::SetDefault(bool value) {
    if (value && Parent()) {
        for (Control* c : Parent()->Controls()) {
            if (auto* b = dynamic_cast<CommandButton*>(c)) b->default_ = false;
        }
    }
    default_ = value;
}

void CommandButton::SetCancel(bool value) {
    if (value && Parent()) {
        for (Control* c : Parent()->Controls()) {
            if (auto* b = dynamic_cast<CommandButton*>(c)) b->cancel_ = false;
        }
    }
    cancel_ = value;
}

void CommandButton::SetValue(bool value) {
    if (value) RaiseClick();
}

void CommandButton::DefaultKeyDown(int keyCode, int shift) {
    if (keyCode == vbKeySpace) RaiseClick();
}

void CommandButton::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const CommandButton&>(from);
    caption_ = f.caption_;
    default_ = f.default_;
    cancel_ = f.cancel_;
}

// ---- CheckBox ----

void CheckBox::SetValue(int value) {
    if (value < vbUnchecked || value > vbGrayed) rt::Raise(380);
    if (value == value_) return;
    value_ = value;
    RaiseClick();
}

void CheckBox::UserClick(int button, int shift, float x, float y) {
    EventScope scope;
    if (!HasFocus()) MoveFocusTo(this);
    RaiseMouseDown(button, shift, x, y);
    RaiseMouseUp(button, shift, x, y);
    if (button == vbLeftButton) SetValue(value_ == vbChecked ? vbUnchecked : vbChecked);
}

void CheckBox::DefaultKeyDown(int keyCode, int shift) {
    if (keyCode == vbKeySpace) SetValue(value_ == vbChecked ? vbUnchecked : vbChecked);
}

void CheckBox::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const CheckBox&>(from);
    caption_ = f.caption_;
    value_ = f.value_;
    Alignment = f.Alignment;
}

// ---- OptionButton ----

std::vector<OptionButton*> OptionButton::Group() const {
    std::vector<OptionButton*> group;
    if (!Parent()) return group;
    for (Control* c : Parent()->TabOrder()) {
        auto* o = dynamic_cast<OptionButton*>(c);
        if (o && o->Container() == Container()) group.push_back(o);
    }
    return group;
}

void OptionButton::SetValue(bool value) {
    if (!value) {
        value_ = false;
        return;
    }
    if (value_) return;
    for (OptionButton* o : Group()) {
        if (o != this) o->value_ = false;
    }
    value_ = true;
    RaiseClick();
}

void OptionButton::UserClick(int button, int shift, float x, float y) {
    EventScope scope;
    if (!HasFocus()) MoveFocusTo(this);
    RaiseMouseDown(button, shift, x, y);
    RaiseMouseUp(button, shift, x, y);
    if (button == vbLeftButton) SetValue(true);
}

void OptionButton::DefaultKeyDown(int keyCode, int shift) {
    int step = 0;
    if (keyCode == vbKeyDown || keyCode == vbKeyRight) step = 1;
    if (keyCode == vbKeyUp || keyCode == vbKeyLeft) step = -1;
    if (step == 0) return;
    std::vector<OptionButton*> usable;
    for (OptionButton* o : Group()) {
        if (o->Visible() && o->EffectivelyEnabled()) usable.push_back(o);
    }
    auto it = std::find(usable.begin(), usable.end(), this);
    if (it == usable.end() || usable.size() < 2) return;
    const int n = static_cast<int>(usable.size());
    const int at = static_cast<int>(it - usable.begin());
    OptionButton* next = usable[static_cast<std::size_t>((at + step + n) % n)];
    EventScope scope;
    MoveFocusTo(next);
    next->SetValue(true);
}

void OptionButton::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const OptionButton&>(from);
    caption_ = f.caption_;
    value_ = f.value_;
    Alignment = f.Alignment;
}

// ---- Label ----

void Label::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (autoSize_) Fit();
}

void Label::SetAutoSize(bool value) {
    autoSize_ = value;
    if (autoSize_) Fit();
}

void Label::Fit() {
    Width = TextWidthTwips(Font, caption_);
    Height = TextHeightTwips(Font, caption_);
}

void Label::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const Label&>(from);
    caption_ = f.caption_;
    autoSize_ = f.autoSize_;
    Alignment = f.Alignment;
    WordWrap = f.WordWrap;
    BorderStyle = f.BorderStyle;
    BackStyle = f.BackStyle;
    UseMnemonic = f.UseMnemonic;
}

// ---- Frame ----

void Frame::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const Frame&>(from);
    caption_ = f.caption_;
    BorderStyle = f.BorderStyle;
}

// ---- TextBox ----

void TextBox::SetText(const std::string& text) {
    edit_.text = text;
    edit_.selStart = 0;
    edit_.selLength = 0;
    RaiseChange();
}

void TextBox::SetMaxLength(int length) {
    if (length < 0) rt::Raise(380);
    maxLength_ = length;
}

void TextBox::SetSelStart(int start) {
    if (start < 0) rt::Raise(380);
    edit_.selStart = std::min(start, static_cast<int>(edit_.text.size()));
    edit_.selLength = 0;
}

void TextBox::SetSelLength(int length) {
    if (length < 0) rt::Raise(380);
    edit_.selLength = std::min(length, static_cast<int>(edit_.text.size()) - edit_.selStart);
}

std::string TextBox::SelText() const {
    return edit_.text.substr(static_cast<std::size_t>(edit_.selStart),
                             static_cast<std::size_t>(edit_.selLength));
}

void TextBox::SetSelText(const std::string& text) {
    Replace(edit_, text);
    RaiseChange();
}

void TextBox::UserClick(int button, int shift, float x, float y) {
    // The left button puts the caret where it is pressed, after the focus has come (a selection
    // that GotFocus made gives way to it), before the mouse events.
    if (button == vbLeftButton && !MultiLine) {
        EventScope scope;
        if (!HasFocus()) MoveFocusTo(this);
        if (HasFocus()) SetSelStart(CaretAt(x));
    }
    Control::UserClick(button, shift, x, y);
}

int TextBox::CaretAt(float x) const {
    // The text starts inside the border and a pixel's margin; aligned in the room left there.
    const float inset = static_cast<float>((BorderStyle != 0 ? 3 : 1) * kTwipsPerPixel);
    const std::string& text = edit_.text;
    const float room = Width - 2 * inset, whole = TextWidthTwips(Font, text);
    float start = inset;
    if (Alignment == vbRightJustify) start += std::max(0.0f, room - whole);
    if (Alignment == vbCenter) start += std::max(0.0f, room - whole) / 2;
    int nearest = 0;
    float nearestGap = std::abs(start - x);
    for (std::size_t i = 1; i <= text.size(); ++i) {
        const float gap = std::abs(start + TextWidthTwips(Font, std::string_view(text).substr(0, i)) - x);
        if (gap < nearestGap) {
            nearest = static_cast<int>(i);
            nearestGap = gap;
        }
    }
    return nearest;
}

void TextBox::DefaultKeyDown(int keyCode, int shift) {
    if (EditKeyDown(edit_, keyCode, shift, Locked)) RaiseChange();
}

void TextBox::DefaultChar(int keyAscii) {
    if (EditChar(edit_, keyAscii, maxLength_, Locked, MultiLine)) RaiseChange();
}

void TextBox::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const TextBox&>(from);
    edit_ = f.edit_;
    maxLength_ = f.maxLength_;
    Locked = f.Locked;
    MultiLine = f.MultiLine;
    PasswordChar = f.PasswordChar;
    Alignment = f.Alignment;
    ScrollBars = f.ScrollBars;
    BorderStyle = f.BorderStyle;
}

// ---- ListControl ----

void ListControl::AddItem(const std::string& item, int index) {
    const int n = ListCount();
    if (index < -1 || index > n) rt::Raise(5);
    int at = index;
    if (at == -1) {
        at = n;
        if (sorted_) {
            const std::string key = rt::LCase(item);
            at = 0;
            while (at < n && rt::LCase(items_[static_cast<std::size_t>(at)].text) <= key) ++at;
        }
    }
    items_.insert(items_.begin() + at, Item{item, 0});
    newIndex_ = at;
    if (listIndex_ >= at) ++listIndex_;
}

void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) rt::Raise(5);
    items_.erase(items_.begin() + index);
    if (listIndex_ == index) {
        listIndex_ = -1;
        OnSelected();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    KeepSelectedInView();
}

void ListControl::Clear() {
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    newIndex_ = -1;
    OnSelected();
}

std::string ListControl::List(int index) const {
    if (index < 0 || index >= ListCount()) return "";
    return items_[static_cast<std::size_t>(index)].text;
}

void ListControl::SetList(int index, const std::string& text) {
    if (index < 0 || index >= ListCount()) rt::Raise(381);
    items_[static_cast<std::size_t>(index)].text = text;
    if (index == listIndex_) OnSelected();
}

std::int32_t ListControl::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) rt::Raise(381);
    return items_[static_cast<std::size_t>(index)].data;
}

void ListControl::SetItemData(int index, std::int32_t data) {
    if (index < 0 || index >= ListCount()) rt::Raise(381);
    items_[static_cast<std::size_t>(index)].data = data;
}

void ListControl::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) rt::Raise(380);
    if (index == listIndex_) return;
    listIndex_ = index;
    KeepSelectedInView();
    OnSelected();
    RaiseClick();
}

void ListControl::SetTopIndex(int index) {
    if (index < 0 || (index >= ListCount() && ListCount() > 0)) rt::Raise(380);
    topIndex_ = std::min(index, LastTopIndex());
}

int ListControl::RowsInView() const { return 8; }

void ListControl::KeepSelectedInView() {
    const int rows = RowsInView();
    if (listIndex_ >= 0 && listIndex_ < topIndex_) topIndex_ = listIndex_;
    if (listIndex_ >= topIndex_ + rows) topIndex_ = listIndex_ - rows + 1;
    topIndex_ = std::clamp(topIndex_, 0, LastTopIndex());
}

void ListControl::SetSorted(bool sorted) {
    sorted_ = sorted;
    if (!sorted_) return;
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return rt::LCase(a.text) < rt::LCase(b.text); });
}

int ListControl::FindString(const std::string& prefix, int start) const {
    const int n = ListCount();
    if (start < -1 || start >= n) start = -1;
    const std::string key = rt::LCase(prefix);
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (rt::LCase(items_[static_cast<std::size_t>(i)].text).compare(0, key.size(), key) == 0) return i;
    }
    return -1;
}

int ListControl::FindStringExact(const std::string& text, int start) const {
    const int n = ListCount();
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (rt::EqualNoCase(items_[static_cast<std::size_t>(i)].text, text)) return i;
    }
    return -1;
}

void ListControl::UserSelect(int index) {
    if (index < -1 || index >= ListCount()) rt::Raise(380);
    listIndex_ = index;
    KeepSelectedInView();
    OnSelected();
    RaiseClick();
}

void ListControl::DefaultKeyDown(int keyCode, int shift) {
    const int n = ListCount();
    if (n == 0) return;
    int target = listIndex_;
    switch (keyCode) {
        case vbKeyUp:
            target = listIndex_ < 0 ? 0 : std::max(0, listIndex_ - 1);
            break;
        case vbKeyDown:
            target = std::min(n - 1, listIndex_ + 1);
            break;
        case vbKeyHome:
            target = 0;
            break;
        case vbKeyEnd:
            target = n - 1;
            break;
        // A page: to the item at the top (bottom) of the rows in view, or a page further when
        // it is selected already.
        case vbKeyPageUp: {
            const int page = std::max(1, RowsInView() - 1);
            target = listIndex_ == topIndex_ || listIndex_ < 0 ? std::max(0, listIndex_ - page) : topIndex_;
            break;
        }
        case vbKeyPageDown: {
            const int page = std::max(1, RowsInView() - 1);
            const int bottom = std::min(n - 1, topIndex_ + RowsInView() - 1);
            target = listIndex_ == bottom ? std::min(n - 1, listIndex_ + page) : bottom;
            break;
        }
        default:
            return;
    }
    if (target != listIndex_) UserSelect(target);
}

void ListControl::DefaultChar(int keyAscii) {
    if (keyAscii < 32 || keyAscii > 255) return;
    const int n = ListCount();
    const char c = rt::LowerChar(static_cast<char>(keyAscii));
    for (int k = 1; k <= n; ++k) {
        const int i = (std::max(-1, listIndex_) + k) % n;
        const std::string& t = items_[static_cast<std::size_t>(i)].text;
        if (!t.empty() && rt::LowerChar(t[0]) == c) {
            if (i != listIndex_) UserSelect(i);
            return;
        }
    }
}

void ListControl::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const ListControl&>(from);
    items_ = f.items_;
    listIndex_ = f.listIndex_;
    newIndex_ = f.newIndex_;
    topIndex_ = f.topIndex_;
    sorted_ = f.sorted_;
}

// ---- ListBox ----

bool ListBox::SetTabStops(const std::vector<std::int32_t>& stops) {
    tabStops_ = stops;
    return true;
}

int ListBox::RowsInView() const {
    const float row = TextHeightTwips(Font, "X");
    const float client = Height - 2 * kListBorderPixels * kTwipsPerPixel;
    return row > 0 ? std::max(1, static_cast<int>(client / row)) : 1;
}

void ListBox::UserClick(int button, int shift, float x, float y) {
    EventScope scope;
    if (!HasFocus()) MoveFocusTo(this);
    RaiseMouseDown(button, shift, x, y);
    RaiseMouseUp(button, shift, x, y);
    if (button == vbLeftButton && ListIndex() >= 0) RaiseClick();
}

void ListBox::AssignProps(const Control& from) {
    ListControl::AssignProps(from);
    const auto& f = static_cast<const ListBox&>(from);
    tabStops_ = f.tabStops_;
    Columns = f.Columns;
    IntegralHeight = f.IntegralHeight;
}

// ---- ComboBox ----

void ComboBox::SetText(const std::string& text) {
    if (style_ == vbComboDropdownList) {
        const int i = FindStringExact(text);
        if (i < 0) RaiseError(383);
        SetListIndex(i);
        return;
    }
    edit_.text = text;
    edit_.selStart = 0;
    edit_.selLength = 0;
    RaiseChange();
}

void ComboBox::SetSelStart(int start) {
    if (start < 0) rt::Raise(380);
    edit_.selStart = std::min(start, static_cast<int>(edit_.text.size()));
    edit_.selLength = 0;
}

void ComboBox::SetSelLength(int length) {
    if (length < 0) rt::Raise(380);
    edit_.selLength = std::min(length, static_cast<int>(edit_.text.size()) - edit_.selStart);
}

void ComboBox::OnSelected() {
    edit_.text = ListIndex() >= 0 ? List(ListIndex()) : "";
    edit_.selStart = 0;
    edit_.selLength = 0;
}

void ComboBox::DefaultKeyDown(int keyCode, int shift) {
    if (style_ != vbComboDropdownList &&
        (keyCode == vbKeyLeft || keyCode == vbKeyRight || keyCode == vbKeyHome || keyCode == vbKeyEnd ||
         keyCode == vbKeyDelete)) {
        if (EditKeyDown(edit_, keyCode, shift, Locked)) RaiseChange();
        return;
    }
    ListControl::DefaultKeyDown(keyCode, shift);
}

void ComboBox::DefaultChar(int keyAscii) {
    if (style_ == vbComboDropdownList) {
        ListControl::DefaultChar(keyAscii);
        return;
    }
    if (EditChar(edit_, keyAscii, 0, Locked, false)) RaiseChange();
}

void ComboBox::UserClick(int button, int shift, float x, float y) {
    EventScope scope;
    if (!HasFocus()) MoveFocusTo(this);
    RaiseMouseDown(button, shift, x, y);
    RaiseMouseUp(button, shift, x, y);
}

void ComboBox::AssignProps(const Control& from) {
    ListControl::AssignProps(from);
    const auto& f = static_cast<const ComboBox&>(from);
    style_ = f.style_;
    edit_ = f.edit_;
    Locked = f.Locked;
}

// ---- Image ----

void Image::SetPicture(const forms::Picture& picture) {
    picture_ = picture;
    if (!Stretch && !picture.Empty()) {
        Width = picture.Width;
        Height = picture.Height;
    }
}

void Image::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const Image&>(from);
    picture_ = f.picture_;
    Stretch = f.Stretch;
    BorderStyle = f.BorderStyle;
}

// ---- PictureBox ----

void PictureBox::SetPicture(const forms::Picture& picture) {
    picture_ = picture;
    if (AutoSize && !picture.Empty()) {
        Width = picture.Width + 2 * ClientOffset();
        Height = picture.Height + 2 * ClientOffset();
    }
}

void PictureBox::SetBackColor(Color color) {
    Control::SetBackColor(color);
    Cls();
    if (pixels_) pixels_->Fill(ResolveColor(color));
}

void PictureBox::Refresh() {
    ++refreshes_;
    if (!AutoRedraw) RaisePaint();
}

gdi::HDC PictureBox::hDC() {
    const int width = static_cast<int>(ClientWidthTwips() / kTwipsPerPixel);
    const int height = static_cast<int>(ClientHeightTwips() / kTwipsPerPixel);
    const gdi::COLORREF back = ResolveColor(BackColor());
    if (!pixels_) pixels_ = std::make_shared<gdi::Surface>(width, height, back);
    if (pixels_->Width() != width || pixels_->Height() != height) pixels_->Resize(width, height, back);
    if (!gdi::IsDC(dc_)) dc_ = gdi::CreateSurfaceDC(pixels_);
    return dc_;
}

forms::Picture PictureBox::Image() {
    hDC();
    forms::Picture p;
    p.source = "image of " + Name();
    p.Width = static_cast<float>(pixels_->Width()) * kTwipsPerPixel;
    p.Height = static_cast<float>(pixels_->Height()) * kTwipsPerPixel;
    p.Type = 1;
    p.pixels = std::make_shared<const gdi::Surface>(*pixels_);
    return p;
}

PictureBox::~PictureBox() { gdi::DeleteDC(dc_); }

float PictureBox::ClientOffset() const { return BorderStyle == 1 ? 2.0f * kTwipsPerPixel : 0.0f; }
float PictureBox::ClientWidthTwips() const { return std::max(0.0f, Width - 2 * ClientOffset()); }
float PictureBox::ClientHeightTwips() const { return std::max(0.0f, Height - 2 * ClientOffset()); }

void PictureBox::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const PictureBox&>(from);
    picture_ = f.picture_;
    AutoSize = f.AutoSize;
    BorderStyle = f.BorderStyle;
    CopyDrawingState(f);
    ClearDrawing();
}

// ---- Shape ----

void Shape::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const Shape&>(from);
    Kind = f.Kind;
    FillColor = f.FillColor;
    FillStyle = f.FillStyle;
    BorderColor = f.BorderColor;
    BorderStyle = f.BorderStyle;
    BorderWidth = f.BorderWidth;
    BackStyle = f.BackStyle;
}

// ---- ScrollBar ----

void ScrollBar::SetMin(int value) {
    min_ = value;
    SetValue(Clamp(value_, std::min(min_, max_), std::max(min_, max_)));
}

void ScrollBar::SetMax(int value) {
    max_ = value;
    SetValue(Clamp(value_, std::min(min_, max_), std::max(min_, max_)));
}

void ScrollBar::SetValue(int value) {
    if (value < std::min(min_, max_) || value > std::max(min_, max_)) rt::Raise(380);
    if (value == value_) return;
    value_ = value;
    RaiseChange();
}

void ScrollBar::SetSmallChange(int value) {
    if (value < 0) rt::Raise(380);
    small_ = value;
}

void ScrollBar::SetLargeChange(int value) {
    if (value < 0) rt::Raise(380);
    large_ = value;
}

void ScrollBar::Step(int delta) {
    const int dir = max_ >= min_ ? 1 : -1;
    SetValue(Clamp(value_ + dir * delta, std::min(min_, max_), std::max(min_, max_)));
}

void ScrollBar::DefaultKeyDown(int keyCode, int shift) {
    switch (keyCode) {
        case vbKeyLeft:
        case vbKeyUp:
            Step(-small_);
            break;
        case vbKeyRight:
        case vbKeyDown:
            Step(small_);
            break;
        case vbKeyPageUp:
            Step(-large_);
            break;
        case vbKeyPageDown:
            Step(large_);
            break;
        case vbKeyHome:
            SetValue(min_);
            break;
        case vbKeyEnd:
            SetValue(max_);
            break;
        default:
            break;
    }
}

void ScrollBar::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const ScrollBar&>(from);
    min_ = f.min_;
    max_ = f.max_;
    value_ = f.value_;
    small_ = f.small_;
    large_ = f.large_;
}

// ---- Timer ----

Timer::~Timer() {
    if (timerId_ != 0) sys::TimerDestroy(timerId_);
}

void Timer::SetInterval(int ms) {
    if (ms < 0 || ms > 65535) rt::Raise(380);
    interval_ = ms;
    if (timerId_ != 0) sys::TimerSetInterval(timerId_, ms);
}

void Timer::OnFormLoaded() {
    if (timerId_ != 0) sys::TimerDestroy(timerId_);
    timerId_ = sys::TimerCreate([this] { RaiseTick(); }, interval_, Enabled());
}

void Timer::OnFormUnloaded() {
    if (timerId_ != 0) sys::TimerDestroy(timerId_);
    timerId_ = 0;
}

void Timer::OnEnabledChanged() {
    if (timerId_ != 0) sys::TimerSetEnabled(timerId_, Enabled());
}

void Timer::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const Timer&>(from);
    interval_ = f.interval_;
    if (timerId_ != 0) {
        sys::TimerSetInterval(timerId_, interval_);
        sys::TimerSetEnabled(timerId_, Enabled());
    }
}

// ---- Menu ----

std::string Menu::PlainCaption() const {
    std::string s;
    for (std::size_t i = 0; i < caption_.size(); ++i) {
        if (caption_[i] == '&') {
            if (i + 1 < caption_.size() && caption_[i + 1] == '&') {
                s += '&';
                ++i;
            }
            continue;
        }
        s += caption_[i];
    }
    return s;
}

std::vector<Menu*> Menu::Items() const {
    std::vector<Menu*> items;
    if (!Parent()) return items;
    for (Control* c : Parent()->Controls()) {
        auto* m = dynamic_cast<Menu*>(c);
        if (m && m->Container() == this) items.push_back(m);
    }
    return items;
}

void Menu::UserClick(int button, int shift, float x, float y) { RaiseClick(); }

void Menu::AssignProps(const Control& from) {
    Control::AssignProps(from);
    const auto& f = static_cast<const Menu&>(from);
    caption_ = f.caption_;
    Checked = f.Checked;
}

}  // namespace forms
