// The kinds of control: command button, check box, option button, label, frame, text box,
// list box, combo box, image, picture box, shape, scroll bars, timer and menu item.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/drawing.h"
#include "platform/forms/picture.h"
#include "platform/gdi/gdi.h"

namespace forms {

// Check box values.
constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

// Alignment of labels and text boxes.
constexpr int vbLeftJustify = 0;
constexpr int vbRightJustify = 1;
constexpr int vbCenter = 2;

// The common constructor of every kind: (form, name, container = nullptr, index = -1).
#define KELTO_CONTROL_CONSTRUCTORS(T)                                                    \
    T() = default;                                                                       \
    T(Form* form, const std::string& name, Control* container = nullptr, int index = -1) \
        : ControlOf(form, name, container, index) {}

class CommandButton : public ControlOf<CommandButton> {
public:
    KELTO_CONTROL_CONSTRUCTORS(CommandButton)
    const char* TypeName() const override { return "CommandButton"; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // The default button takes Enter, the cancel button Esc; one of each per form.
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value);
    // Value = True clicks the button.
    void SetValue(bool value);

    bool CanTakeFocus() const override { return true; }
    void DefaultKeyDown(int keyCode, int shift) override;
    void AssignProps(const Control& from) override;

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

class CheckBox : public ControlOf<CheckBox> {
public:
    KELTO_CONTROL_CONSTRUCTORS(CheckBox)
    const char* TypeName() const override { return "CheckBox"; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    int Value() const { return value_; }
    // 0, 1 or 2 (RtError 380 otherwise); raises Click when the value changes.
    void SetValue(int value);
    int Alignment = vbLeftJustify;

    bool CanTakeFocus() const override { return true; }
    void UserClick(int button, int shift, float x, float y) override;
    void DefaultKeyDown(int keyCode, int shift) override;
    void AssignProps(const Control& from) override;

private:
    std::string caption_;
    int value_ = vbUnchecked;
};

// Option buttons with the same container (or none, on the form) form a group: selecting one
// clears the others.
class OptionButton : public ControlOf<OptionButton> {
public:
    KELTO_CONTROL_CONSTRUCTORS(OptionButton)
    const char* TypeName() const override { return "OptionButton"; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    bool Value() const { return value_; }
    // True selects the option (and clears its group) and raises Click when it was not selected.
    void SetValue(bool value);
    int Alignment = vbLeftJustify;
    // The other option buttons of the group, in tab order (this one included).
    std::vector<OptionButton*> Group() const;

    bool CanTakeFocus() const override { return true; }
    void UserClick(int button, int shift, float x, float y) override;
    void DefaultKeyDown(int keyCode, int shift) override;
    void AssignProps(const Control& from) override;

private:
    std::string caption_;
    bool value_ = false;
};

class Label : public ControlOf<Label> {
public:
    KELTO_CONTROL_CONSTRUCTORS(Label)
    const char* TypeName() const override { return "Label"; }

    const std::string& Caption() const { return caption_; }
    // With AutoSize the width follows the caption's text width (and the height its lines).
    void SetCaption(const std::string& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    int Alignment = vbLeftJustify;
    bool WordWrap = false;
    int BorderStyle = 0;
    int BackStyle = 1;  // 0 transparent, 1 opaque
    bool UseMnemonic = true;

    bool IsWindowed() const override { return false; }
    void AssignProps(const Control& from) override;

private:
    void Fit();
    std::string caption_;
    bool autoSize_ = false;
};

class Frame : public ControlOf<Frame> {
public:
    KELTO_CONTROL_CONSTRUCTORS(Frame)
    const char* TypeName() const override { return "Frame"; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    int BorderStyle = 1;

    bool IsContainer() const override { return true; }
    void AssignProps(const Control& from) override;

private:
    std::string caption_;
};

// Editable text: the text, the selection and typing, shared by text boxes and combo boxes.
struct EditState {
    std::string text;
    int selStart = 0;
    int selLength = 0;
};

class TextBox : public ControlOf<TextBox> {
public:
    // A text box takes the window colours (white, black text), not the button face.
    TextBox() { UseWindowColors(); }
    TextBox(Form* form, const std::string& name, Control* container = nullptr, int index = -1)
        : ControlOf(form, name, container, index) {
        UseWindowColors();
    }
    const char* TypeName() const override { return "TextBox"; }

    const std::string& Text() const { return edit_.text; }
    // Sets the text (also beyond MaxLength, as code may), puts the caret at 0 and raises Change.
    void SetText(const std::string& text);
    // 0 is no limit; typing beyond the limit beeps and is refused.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    int SelStart() const { return edit_.selStart; }
    void SetSelStart(int start);  // RtError 380 when negative; clamped to the text's length
    int SelLength() const { return edit_.selLength; }
    void SetSelLength(int length);  // RtError 380 when negative; clamped to the text's end
    std::string SelText() const;
    void SetSelText(const std::string& text);  // replaces the selection; raises Change
    bool Locked = false;
    bool MultiLine = false;
    std::string PasswordChar;
    int Alignment = vbLeftJustify;
    int ScrollBars = 0;
    int BorderStyle = 1;

    bool CanTakeFocus() const override { return true; }
    bool WantsEnter() const override { return false; }
    // A click with the left button in a one-line box puts the caret at the character boundary
    // nearest the point (CaretAt), as the platform's edit control does.
    void UserClick(int button, int shift, float x, float y) override;
    void DefaultKeyDown(int keyCode, int shift) override;
    void DefaultChar(int keyAscii) override;
    void AssignProps(const Control& from) override;
    void ScriptCaretToEnd() override { SetSelStart(static_cast<int>(Text().size())); }
    // The character boundary of a one-line box's text nearest x (twips from the box's left
    // edge), by the toolkit's text metrics: the text lies inside the border and a pixel's
    // margin, placed by Alignment.
    int CaretAt(float x) const;

private:
    EditState edit_;
    int maxLength_ = 0;
};

// The items of list boxes and combo boxes.
class ListControl : public Control {
public:
    // Adds an item at index (-1: at the end, or in its sorted place when Sorted); RtError 5
    // for an index beyond the end. NewIndex tells where it went.
    void AddItem(const std::string& item, int index = -1);
    void RemoveItem(int index);  // RtError 5 for a missing item
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    // The item's text; "" for a missing item.
    std::string List(int index) const;
    void SetList(int index, const std::string& text);  // RtError 381 for a missing item
    std::int32_t ItemData(int index) const;            // RtError 381 for a missing item
    void SetItemData(int index, std::int32_t data);
    int NewIndex() const { return newIndex_; }
    // The selected item (-1 none). Setting raises Click when the selection changes; RtError 380
    // below -1 or beyond the last item.
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);
    bool Selected(int index) const { return index == listIndex_ && index >= 0; }
    // The first item in view. The list keeps its selected item in view: selecting an item
    // scrolls it in when it lies above or below the rows shown. Setting it (RtError 380 for a
    // missing item) scrolls no further than shows the last item on the last row.
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int index);
    // How many items are in view at once: as many whole rows of the font's line height as a
    // list box's client area holds (at least one); a combo box's drop-down list shows eight.
    virtual int RowsInView() const;
    // Keeps the items in the list's order (without regard to letter case; equal items in the
    // order they came). Set it before adding items, as the design does.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    // The first item from start + 1 on (wrapping round; start -1: from the top) that begins with
    // prefix, or whose whole text is text, without regard to letter case; -1 when none.
    int FindString(const std::string& prefix, int start = -1) const;
    int FindStringExact(const std::string& text, int start = -1) const;

    bool CanTakeFocus() const override { return true; }
    void DefaultKeyDown(int keyCode, int shift) override;
    void DefaultChar(int keyAscii) override;
    void AssignProps(const Control& from) override;

protected:
    // Lists take the window colours, as text boxes do.
    ListControl() { UseWindowColors(); }
    ListControl(Form* form, const std::string& name, Control* container = nullptr, int index = -1)
        : Control(form, name, container, index) {
        UseWindowColors();
    }
    // A person selects an item: Click even when it was selected already.
    void UserSelect(int index);
    // The selection changed (combo boxes show the item as their text).
    virtual void OnSelected() {}

private:
    friend void UserChoose(ListControl& list, int index);
    friend void UserScrollList(ListControl& list, int topIndex);
    // The top index within what can be scrolled to, moved so that the selected item is in view.
    void KeepSelectedInView();
    int LastTopIndex() const { return std::max(0, ListCount() - RowsInView()); }
    struct Item {
        std::string text;
        std::int32_t data = 0;
    };
    std::vector<Item> items_;
    int listIndex_ = -1;
    int newIndex_ = -1;
    int topIndex_ = 0;
    bool sorted_ = false;
};

// A list box's sunken border, on each side (pixels); its rows start inside it.
constexpr int kListBorderPixels = 2;

class ListBox : public ControlOf<ListBox, ListControl> {
public:
    KELTO_CONTROL_CONSTRUCTORS(ListBox)
    const char* TypeName() const override { return "ListBox"; }

    // The text of the selected item ("" when none).
    std::string Text() const { return List(ListIndex()); }
    // The list-box tab stops, in quarters of the average character width (an empty list: the
    // default stops every 32 quarters). Returns true, as the system's message does.
    bool SetTabStops(const std::vector<std::int32_t>& stops);
    const std::vector<std::int32_t>& TabStops() const { return tabStops_; }
    int RowsInView() const override;
    int Columns = 0;
    bool IntegralHeight = true;

    void UserClick(int button, int shift, float x, float y) override;
    void AssignProps(const Control& from) override;

private:
    std::vector<std::int32_t> tabStops_;
};

// Combo box styles.
constexpr int vbComboDropdown = 0;
constexpr int vbComboSimple = 1;
constexpr int vbComboDropdownList = 2;

class ComboBox : public ControlOf<ComboBox, ListControl> {
public:
    KELTO_CONTROL_CONSTRUCTORS(ComboBox)
    const char* TypeName() const override { return "ComboBox"; }

    int Style() const { return style_; }
    void SetStyle(int style) { style_ = style; }
    const std::string& Text() const { return edit_.text; }
    // Editable styles: sets the text and raises Change. A drop-down list selects the item with
    // that text (RtError 383 when there is none).
    void SetText(const std::string& text);
    int SelStart() const { return edit_.selStart; }
    void SetSelStart(int start);
    int SelLength() const { return edit_.selLength; }
    void SetSelLength(int length);
    bool Locked = false;

    void DefaultKeyDown(int keyCode, int shift) override;
    void DefaultChar(int keyAscii) override;
    void UserClick(int button, int shift, float x, float y) override;
    void ScriptCaretToEnd() override { SetSelStart(static_cast<int>(Text().size())); }
    void AssignProps(const Control& from) override;

protected:
    void OnSelected() override;

private:
    int style_ = vbComboDropdown;
    EditState edit_;
};

class Image : public ControlOf<Image> {
public:
    KELTO_CONTROL_CONSTRUCTORS(Image)
    const char* TypeName() const override { return "Image"; }

    const forms::Picture& Picture() const { return picture_; }
    // Without Stretch the image takes the picture's size.
    void SetPicture(const forms::Picture& picture);
    bool Stretch = false;
    int BorderStyle = 0;

    bool IsWindowed() const override { return false; }
    void AssignProps(const Control& from) override;

private:
    forms::Picture picture_;
};

class PictureBox : public ControlOf<PictureBox>, public DrawSurface {
public:
    KELTO_CONTROL_CONSTRUCTORS(PictureBox)
    const char* TypeName() const override { return "PictureBox"; }

    const forms::Picture& Picture() const { return picture_; }
    // With AutoSize the box takes the picture's size (plus its border).
    void SetPicture(const forms::Picture& picture);
    bool AutoSize = false;
    // 1 (a border of 2 pixels) or 0.
    int BorderStyle = 1;
    // Setting the back colour clears the drawing, the pixels drawn through hDC included (they
    // take the new colour).
    void SetBackColor(Color color) override;
    // Raises Paint unless AutoRedraw is on.
    void Refresh();
    int RefreshCount() const { return refreshes_; }
    // The box's device context. What is drawn through it lands on the box's pixels (its client
    // area, one pixel per kTwipsPerPixel, at first in its back colour), which gdi::GetPixel reads
    // back; they are kept apart from the display list of the drawing methods. The pixels follow
    // the box's size at each call, keeping what fits.
    gdi::HDC hDC();
    // The box's drawing as a bitmap picture (the Image property): its client area, with a copy
    // of the pixels drawn through hDC.
    forms::Picture Image();
    ~PictureBox() override;

    bool CanTakeFocus() const override { return true; }
    bool IsContainer() const override { return true; }
    float ClientOffset() const override;
    float ClientWidthTwips() const override;
    float ClientHeightTwips() const override;
    void AssignProps(const Control& from) override;

protected:
    Color SurfaceForeColor() const override { return ForeColor(); }
    Color SurfaceBackColor() const override { return BackColor(); }
    const forms::Font& SurfaceFont() const override { return Font; }

private:
    forms::Picture picture_;
    int refreshes_ = 0;
    std::shared_ptr<gdi::Surface> pixels_;
    gdi::HDC dc_ = 0;
};

// Shape kinds.
constexpr int vbShapeRectangle = 0;
constexpr int vbShapeSquare = 1;
constexpr int vbShapeOval = 2;
constexpr int vbShapeCircle = 3;
constexpr int vbShapeRoundedRectangle = 4;
constexpr int vbShapeRoundedSquare = 5;

class Shape : public ControlOf<Shape> {
public:
    KELTO_CONTROL_CONSTRUCTORS(Shape)
    const char* TypeName() const override { return "Shape"; }

    int Kind = vbShapeRectangle;  // the Shape property
    Color FillColor = vbBlack;
    int FillStyle = 1;  // transparent
    Color BorderColor = vbWindowText;
    int BorderStyle = 1;
    int BorderWidth = 1;
    int BackStyle = 0;  // transparent

    bool IsWindowed() const override { return false; }
    void AssignProps(const Control& from) override;
};

class ScrollBar : public Control {
public:
    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    int Value() const { return value_; }
    // Raises Change when the value changes; RtError 380 outside Min..Max (either order).
    void SetValue(int value);
    int SmallChange() const { return small_; }
    void SetSmallChange(int value);  // RtError 380 below 0
    int LargeChange() const { return large_; }
    void SetLargeChange(int value);

    bool CanTakeFocus() const override { return true; }
    void DefaultKeyDown(int keyCode, int shift) override;
    void AssignProps(const Control& from) override;

protected:
    using Control::Control;

private:
    void Step(int delta);
    int min_ = 0;
    int max_ = 32767;
    int value_ = 0;
    int small_ = 1;
    int large_ = 1;
};

class HScrollBar : public ControlOf<HScrollBar, ScrollBar> {
public:
    KELTO_CONTROL_CONSTRUCTORS(HScrollBar)
    const char* TypeName() const override { return "HScrollBar"; }
};

class VScrollBar : public ControlOf<VScrollBar, ScrollBar> {
public:
    KELTO_CONTROL_CONSTRUCTORS(VScrollBar)
    const char* TypeName() const override { return "VScrollBar"; }
};

// A timer raises Tick every Interval milliseconds while it is enabled and its form is loaded
// (through the machine's event loop). Interval 0 never ticks.
class Timer : public ControlOf<Timer> {
public:
    KELTO_CONTROL_CONSTRUCTORS(Timer)
    ~Timer() override;
    const char* TypeName() const override { return "Timer"; }

    int Interval() const { return interval_; }
    void SetInterval(int ms);  // RtError 380 below 0 or above 65535

    bool IsWindowed() const override { return false; }
    bool InvisibleAtRunTime() const override { return true; }
    void AssignProps(const Control& from) override;

protected:
    void OnFormLoaded() override;
    void OnFormUnloaded() override;
    void OnEnabledChanged() override;

private:
    int interval_ = 0;
    int timerId_ = 0;
};

// A menu item; its container is the menu it belongs to (none: a menu of the menu bar). A
// caption of "-" is a separator.
class Menu : public ControlOf<Menu> {
public:
    KELTO_CONTROL_CONSTRUCTORS(Menu)
    const char* TypeName() const override { return "Menu"; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    bool Checked = false;
    bool IsSeparator() const { return caption_ == "-"; }
    // The caption without its accelerator marks ("&Copy" -> "Copy").
    std::string PlainCaption() const;
    // The items of this menu, in order.
    std::vector<Menu*> Items() const;

    bool IsWindowed() const override { return false; }
    bool IsContainer() const override { return true; }
    void UserClick(int button, int shift, float x, float y) override;
    void AssignProps(const Control& from) override;

private:
    std::string caption_;
};

#undef KELTO_CONTROL_CONSTRUCTORS

}  // namespace forms
