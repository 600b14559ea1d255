#include "design/modActBar.h"

#include <cmath>
#include <map>

#include "engine/FontsFromRegistry.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/picture.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/conv.h"
#include "platform/runtime/error.h"
#include "platform/system/codelib.h"
#include "platform/system/fonts.h"

namespace kelto {

std::vector<FontListEntry> gFontList;
std::int32_t gFontCount = 0;
std::int32_t gCurrentColor = -1;
std::string gCurrentColorName;
std::string gZoomFitText;
std::int32_t gZoomComboWidth = 0;
std::int16_t gCurrentZoom = 0;
bool gZoomDisabled = false;

namespace {

const char* const kStandard = "Standard";
const char* const kColorPop = "ColorPop";

// The vertical alignment last shown, per editor index.
std::map<int, int>& VertAligns() {
    static std::map<int, int> aligns;
    return aligns;
}

std::string gPreviousFace;

struct Colour {
    const char* name;
    std::int32_t rgb;
};
constexpr std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
const Colour kColours[] = {
    {"Black", Rgb(0, 0, 0)},        {"dkGray", Rgb(128, 128, 128)}, {"dkRed", Rgb(128, 0, 0)},
    {"dkYellow", Rgb(128, 128, 0)}, {"dkGreen", Rgb(0, 128, 0)},    {"dkAzure", Rgb(0, 128, 128)},
    {"dkBlue", Rgb(0, 0, 128)},     {"dkPurple", Rgb(128, 0, 128)}, {"ltGray", Rgb(192, 192, 192)},
    {"ltRed", Rgb(255, 0, 0)},      {"ltYellow", Rgb(255, 255, 0)}, {"ltGreen", Rgb(0, 255, 0)},
    {"ltAzure", Rgb(0, 255, 255)},  {"ltBlue", Rgb(0, 0, 255)},     {"ltPurple", Rgb(255, 0, 255)},
};

std::int32_t RoundVal(const std::string& text) {
    return static_cast<std::int32_t>(std::nearbyint(rt::Val(text)));
}

bar::Tool* Find(bar::ActiveBar& toolbar, const std::string& band, const std::string& name) {
    try {
        return &toolbar.ToolOf(band, name);
    } catch (const rt::RtError&) {
        return nullptr;
    }
}

// The icon cells of the tools: bitmap and cell.
struct IconCell {
    const char* tool;
    int bitmap;
    int cell;
};
const IconCell kIcons[] = {{"Bold", 1701, 7},         {"Italic", 1701, 8},         {"Underline", 1701, 9},
                           {"LeftAlign", 1701, 14},   {"RightAlign", 1701, 15},    {"CenterAlign", 1701, 16},
                           {"VertTopAlign", 1702, 1}, {"VertCenterAlign", 1702, 2}};
// Magenta as a colour-table entry (blue in the low byte): the icons' transparent colour.
constexpr std::uint32_t kIconKey = 0x00FF00FF;

// The bar-code library, which draws the icons; loaded at the first toolbar.
sys::HMODULE gIconLibrary = 0;

// DrawMappedBitmap of the bar-code library, bound by name. Nothing is drawn when the library or
// its export cannot be had.
void CallDrawMappedBitmap(std::intptr_t module, gdi::HDC dc, std::int32_t id, std::uint32_t key,
                          gdi::COLORREF colour) {
    using Export = std::int32_t (*)(std::intptr_t, std::intptr_t, std::int32_t, std::uint32_t, std::uint32_t);
    if (gIconLibrary == 0) gIconLibrary = sys::LoadCodeLibrary("KtWiz32");
    if (gIconLibrary == 0) return;
    if (sys::CodeLibraryProc proc = sys::GetProcAddress(gIconLibrary, "DrawMappedBitmap"))
        reinterpret_cast<Export>(proc)(module, dc, id, key, colour);
}

}  // namespace

// ---- Set-up ----

void PrepareZoomFitText(forms::Form& form) {
    gZoomFitText = GetResString(1671 + gLayout.LabelKind);
    const double twips = forms::TextWidthTwips(form.Font, gZoomFitText);
    gZoomComboWidth = static_cast<std::int32_t>(std::nearbyint(twips / forms::Screen.TwipsPerPixelX() + 7));
}

void SetUpToolbar(bar::ActiveBar& toolbar, forms::PictureBox& buffer, forms::PictureBox& icon,
                  forms::PictureBox& strip, forms::PictureBox& blackPicture, bool zoomDisabled) {
    BuildToolbar(toolbar, buffer, icon, zoomDisabled);
    InitColorTool(toolbar, buffer, icon, strip, blackPicture);
    forms::Font role;
    SetFontFromRegistry(role, "Label");
    for (forms::Font* f : {&toolbar.Font, &toolbar.Font2}) {
        f->SetName(role.Name());
        f->SetBold(false);
        f->SetItalic(false);
        f->SetUnderline(false);
    }
    toolbar.AutoSizeChildren = 1;
    toolbar.RecalcLayout();
}

void BuildToolbar(bar::ActiveBar& toolbar, forms::PictureBox& buffer, forms::PictureBox& icon,
                  bool zoomDisabled) {
    DrawToolIcons(toolbar, buffer, icon);
    SetToolTips(toolbar);
    FillFontList(toolbar);
    FillSizeList(toolbar);
    FillZoomList(toolbar, zoomDisabled);
    toolbar.Bands(kStandard).Flags |= 0x20;
}

void DrawToolIcons(bar::ActiveBar& toolbar, forms::PictureBox& buffer, forms::PictureBox& icon) {
    const gdi::COLORREF face = forms::ResolveColor(forms::GetSysColor(forms::COLOR_BTNFACE));
    std::int32_t drawn = 0;  // the bitmap in the buffer
    for (const IconCell& c : kIcons) {
        bar::Tool* t = Find(toolbar, kStandard, c.tool);
        if (!t) continue;
        if (drawn != c.bitmap) {
            CallDrawMappedBitmap(gResLib, buffer.hDC(), c.bitmap, kIconKey, face);
            drawn = c.bitmap;
        }
        gdi::BitBlt(icon.hDC(), 0, 0, 16, 16, buffer.hDC(), 16 * c.cell, 0, gdi::SRCCOPY);
        t->SetPicture(icon.Image(), forms::vbButtonFace);
    }
}

void SetToolTips(bar::ActiveBar& toolbar) {
    const std::pair<const char*, int> tips[] = {
        {"FontName", 1678},     {"FontSize", 1679},        {"Bold", 1680},
        {"Italic", 1681},       {"Underline", 1682},       {"LeftAlign", 1683},
        {"CenterAlign", 1684},  {"RightAlign", 1685},      {"Color", 1686},
        {"VertTopAlign", 1687}, {"VertCenterAlign", 1688}, {"Zoom", 1689}};
    for (auto [name, id] : tips) {
        if (bar::Tool* t = Find(toolbar, kStandard, name)) t->ToolTipText = GetResString(id);
    }
}

void FillFontList(bar::ActiveBar& toolbar) {
    bar::Tool* t = Find(toolbar, kStandard, "FontName");
    if (!t) return;
    for (int i = 0; i < gFontCount && i < static_cast<int>(gFontList.size()); ++i)
        t->AddItem(gFontList[static_cast<std::size_t>(i)].Name);
    t->comboSetting = 2;
}

void FillSizeList(bar::ActiveBar& toolbar) {
    bar::Tool* t = Find(toolbar, kStandard, "FontSize");
    if (!t) return;
    for (int size : {6, 7, 8, 9, 10, 11, 12}) t->AddItem(std::to_string(size));
    for (int size = 14; size <= 30; size += 2) t->AddItem(std::to_string(size));
    for (int size : {36, 48, 60, 72}) t->AddItem(std::to_string(size));
}

void FillZoomList(bar::ActiveBar& toolbar, bool zoomDisabled) {
    bar::Tool* t = Find(toolbar, kStandard, "Zoom");
    if (!t) return;
    if (zoomDisabled) {
        // The disabled box shows the zoom the page's editors keep: their real size.
        t->Enabled = false;
        t->Text = "100%";
        gZoomDisabled = true;
    } else {
        gZoomDisabled = false;
        for (const char* zoom : {"200%", "100%", "75%", "50%", "25%"}) t->AddItem(zoom);
        t->AddItem(gZoomFitText);
        t->Width = static_cast<float>(gZoomComboWidth);
    }
    TextFormat format;
    int code = -1;
    ComboChanged(*t, format, code);
}

void InitColorTool(bar::ActiveBar& toolbar, forms::PictureBox& buffer, forms::PictureBox& icon,
                   forms::PictureBox& strip, forms::PictureBox& blackPicture) {
    blackPicture.SetBackColor(forms::vbBlack);
    blackPicture.Refresh();
    if (bar::Tool* black = Find(toolbar, kColorPop, "Black"))
        black->SetPicture(blackPicture.Image(), forms::RGB(128, 128, 128));
    const std::int32_t stored = RoundVal(ReadProgramSetting("Font Color"));
    // The tool checked is the one of the stored colour.
    gCurrentColorName.clear();
    for (const Colour& c : kColours) {
        if (c.rgb == stored) {
            gCurrentColorName = c.name;
            break;
        }
    }
    gCurrentColor = -1;
    SetToolbarColor(toolbar, buffer, icon, strip, stored);
}

// ---- Actions ----

void ToolClicked(bar::ActiveBar& toolbar, bar::Tool& tool, TextFormat& format, int& code,
                 forms::PictureBox& buffer, forms::PictureBox& icon, forms::PictureBox& strip) {
    const std::string& name = tool.name;
    if (name == "Bold" || name == "Italic" || name == "Underline") {
        const std::int16_t value = tool.Checked ? 0 : -1;
        if (name == "Bold") {
            code = tfBold;
            format.Bold = value;
        } else if (name == "Italic") {
            code = tfItalic;
            format.Italic = value;
        } else {
            code = tfUnderline;
            format.Underline = value;
        }
        SetToolChecked(toolbar, name, value);
    } else if (name == "LeftAlign" || name == "RightAlign" || name == "CenterAlign") {
        code = tfHorzAlign;
        format.HorzAlign = name == "LeftAlign" ? 0 : (name == "RightAlign" ? 1 : 2);
        SetHorzAlignTools(toolbar, format.HorzAlign);
    } else if (name == "VertTopAlign" || name == "VertCenterAlign") {
        code = tfVertCenter;
        format.VertCenter = name == "VertTopAlign" ? 0 : -1;
        SetVertAlignTools(toolbar, format.VertCenter);
    } else {
        code = tfColor;
        // Color itself applies the current colour under its own name.
        if (name != "Color") gCurrentColorName = name;
        format.Color = name == "Color" ? gCurrentColor : ColourByName(name);
        SetToolbarColor(toolbar, buffer, icon, strip, format.Color);
    }
}

void ComboChanged(bar::Tool& tool, TextFormat& format, int& code) {
    if (tool.name == "FontName") {
        if (tool.Text.empty()) return;
        format.FontName = tool.Text;
        code = tfFontName;
    } else if (tool.name == "FontSize") {
        // A picked size gets the bounds of a typed one.
        TypedFontSize(tool, format, code);
    } else if (tool.name == "Zoom") {
        if (gZoomDisabled) return;
        code = tfZoom;
        int zoom = 0;
        if (rt::Val(tool.Text) == 0) {
            zoom = ClampZoom(GetPreviewZoom(gLayout.LabelWidth, gLayout.LabelHeight));
        } else {
            zoom = ClampZoom(RoundVal(tool.Text));
        }
        tool.Text = std::to_string(zoom) + "%";
        format.Zoom = static_cast<std::int16_t>(zoom);
        gCurrentZoom = format.Zoom;
    }
}

void ComboKeyDown(bar::ActiveBar& toolbar, bar::Band& band, bar::Tool& tool, int& keyCode, int shift,
                  forms::Control* backTarget, forms::Control* forwardTarget, bool& apply, TextFormat& format,
                  int& code) {
    if (tool.name != "FontName") tool.LimitText(3);
    auto focus = [&](forms::Control* c) {
        try {
            if (c) c->SetFocus();
        } catch (const rt::RtError&) {
        }
    };
    auto focusTool = [&](const char* name) {
        try {
            toolbar.SetToolFocus(kStandard, name);
        } catch (const rt::RtError&) {
        }
    };
    const bool back = (shift & forms::vbShiftMask) != 0;
    if (keyCode == 9 && !back) {
        if (tool.name == "FontName") focusTool("FontSize");
        if (tool.name == "FontSize") {
            bar::Tool* zoom = Find(toolbar, kStandard, "Zoom");
            if (zoom && zoom->Enabled) {
                focusTool("Zoom");
            } else {
                focus(forwardTarget);
            }
        }
        if (tool.name == "Zoom") focus(forwardTarget);
    } else if (keyCode == 9) {
        if (tool.name == "FontName") focus(backTarget);
        if (tool.name == "FontSize") focusTool("FontName");
        if (tool.name == "Zoom") focusTool("FontSize");
    } else if (keyCode == 13) {
        if (tool.name == "FontName") TypedFontName(tool, format, code);
        if (tool.name == "FontSize") TypedFontSize(tool, format, code);
        if (tool.name == "Zoom") TypedZoom(tool, format, code);
        apply = true;
    }
}

void ComboTyping(bar::Tool& tool) {
    if (tool.name == "FontName") return;
    if (tool.name == "Zoom" && !tool.Text.empty() && tool.Text.back() == '%') return;
    const std::int32_t n = RoundVal(tool.Text);
    const std::string number = n == 0 ? std::string() : std::to_string(n);
    if (tool.Text.size() != number.size()) forms::Beep();
    tool.Text = number;
    tool.caret = static_cast<int>(tool.Text.size());
}

void TypedFontName(bar::Tool& tool, TextFormat& format, int& code) {
    // An empty name would find the list's first entry.
    if (tool.Text.empty()) return;
    if (tool.SelectString(tool.Text) < 0) return;
    format.FontName = tool.Text;
    code = tfFontName;
}

void TypedFontSize(bar::Tool& tool, TextFormat& format, int& code) {
    std::int32_t size = RoundVal(tool.Text);
    if (size < 4) {
        size = 4;
        tool.Text = "4";
    }
    format.FontSize = size;
    code = tfFontSize;
}

void TypedZoom(bar::Tool& tool, TextFormat& format, int& code) {
    gCurrentZoom = static_cast<std::int16_t>(ClampZoom(RoundVal(tool.Text)));
    tool.Text = std::to_string(gCurrentZoom) + "%";
    format.Zoom = gCurrentZoom;
    code = tfZoom;
}

int ClampZoom(int value) {
    const int clamped = std::clamp(value, 20, 200);
    if (clamped != value) forms::MsgBox(GetResString(1697), forms::vbOKOnly);
    return clamped;
}

// ---- Showing the caret's format ----

void ShowTextFormat(bar::ActiveBar& toolbar, const TextFormat& format) {
    if (bar::Tool* t = Find(toolbar, kStandard, "FontName")) t->Text = format.FontName;
    if (bar::Tool* t = Find(toolbar, kStandard, "FontSize")) t->Text = std::to_string(format.FontSize);
    SetToolChecked(toolbar, "Bold", format.Bold);
    SetToolChecked(toolbar, "Italic", format.Italic);
    SetToolChecked(toolbar, "Underline", format.Underline);
    SetHorzAlignTools(toolbar, format.HorzAlign);
    SetVertAlignTools(toolbar, format.VertCenter);
}

void SetToolChecked(bar::ActiveBar& toolbar, const std::string& name, int value) {
    if (bar::Tool* t = Find(toolbar, kStandard, name)) t->Checked = value != 0;
}

void SetHorzAlignTools(bar::ActiveBar& toolbar, int align) {
    const char* name = align == 0 ? "LeftAlign" : (align == 1 ? "RightAlign" : "CenterAlign");
    bar::Tool* t = Find(toolbar, kStandard, name);
    if (!t || t->Checked) return;
    for (const char* other : {"LeftAlign", "CenterAlign", "RightAlign"}) SetToolChecked(toolbar, other, 0);
    t->Checked = true;
}

void SetVertAlignTools(bar::ActiveBar& toolbar, int value) {
    VertAligns()[GetCurrentEditor()] = value;
    SetToolChecked(toolbar, "VertTopAlign", value != -1);
    SetToolChecked(toolbar, "VertCenterAlign", value != 0);
}

void GetToolbarVertAlign(int& value, int editorIndex) {
    auto it = VertAligns().find(editorIndex);
    value = it == VertAligns().end() ? 0 : it->second;
}

// ---- Colour ----

void SetToolbarColor(bar::ActiveBar& toolbar, forms::PictureBox& buffer, forms::PictureBox& icon,
                     forms::PictureBox& strip, std::int32_t colour) {
    if (colour == gCurrentColor) return;
    gCurrentColor = colour;
    ClearColorChecks(toolbar);
    strip.SetBackColor(static_cast<forms::Color>(colour));
    // The Color tool's icon: the base cell with a strip of the colour along its bottom.
    gdi::BitBlt(icon.hDC(), 0, 0, 16, 16, buffer.hDC(), 0, 0, gdi::SRCCOPY);
    gdi::BitBlt(icon.hDC(), 0, 12, 16, 3, strip.hDC(), 0, 0, gdi::SRCCOPY);
    if (bar::Tool* t = Find(toolbar, kStandard, "Color")) t->SetPicture(icon.Image(), forms::vbWhite);
    WriteProgramSetting("Font Color", std::to_string(colour).c_str());
}

void ClearColorChecks(bar::ActiveBar& toolbar) {
    for (const Colour& c : kColours) {
        if (bar::Tool* t = Find(toolbar, kColorPop, c.name)) t->Checked = false;
    }
    if (bar::Tool* t = Find(toolbar, kColorPop, gCurrentColorName)) t->Checked = true;
}

std::int32_t ColourByName(const std::string& name) {
    for (const Colour& c : kColours) {
        if (name == c.name) return c.rgb;
    }
    return gCurrentColor;
}

// ---- Installed fonts ----

void LoadFontList(forms::Form& form) {
    const std::vector<sys::FontEntry> entries = sys::EnumFontFamilies(sys::DEFAULT_CHARSET);
    gFontCount = static_cast<std::int32_t>(sys::FontFaceNames().size());
    gFontList.assign(static_cast<std::size_t>(gFontCount) + 1, FontListEntry{});
    gFontCount = 0;
    gPreviousFace.clear();
    for (const sys::FontEntry& e : entries) {
        if (FontEnumProc(e.face, e.charset, e.fontType) == 0) break;
    }
    gFontList.resize(static_cast<std::size_t>(gFontCount) + 1);
}

int FontEnumProc(const std::string& fontFace, int charset, int fontType) {
    const std::string face = fontFace.substr(0, fontFace.find('\0'));
    if (charset != sys::SYMBOL_CHARSET && face != gPreviousFace && fontType != sys::RASTER_FONTTYPE) {
        ++gFontCount;
        if (static_cast<std::size_t>(gFontCount) > gFontList.size())
            gFontList.resize(static_cast<std::size_t>(gFontCount));
        gFontList[static_cast<std::size_t>(gFontCount - 1)] = FontListEntry{face, charset};
    }
    gPreviousFace = face;
    return -1;
}

void ResetActBarState() {
    gFontList.clear();
    gFontCount = 0;
    gCurrentColor = -1;
    gCurrentColorName.clear();
    gZoomFitText.clear();
    gZoomComboWidth = 0;
    gCurrentZoom = 0;
    gZoomDisabled = false;
    VertAligns().clear();
    gPreviousFace.clear();
    gIconLibrary = 0;
}

}  // namespace kelto
