#include "engine/FontsFromRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "platform/runtime/conv.h"
#include "platform/runtime/error.h"

namespace kelto {
namespace {

// RegistryFontCache: the last role read and its font.
struct RegistryFontCache {
    std::string role;
    std::string face;
    float size = 0;
    bool bold = false;
    bool italic = false;
};
RegistryFontCache gFontCache;

std::string RoleKey(const std::string& role) { return SettingsKey + "Fonts\\" + role; }

float NumberOf(const std::string& text) {
    double value = 0;
    try {
        value = rt::Val(text);
    } catch (const rt::RtError&) {
        return 0;  // too large to be a number
    }
    // Beyond a Single's range it is no size either.
    return std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0.0f;
}

}  // namespace

void SetFontFromRegistry(forms::Font& font, const std::string& role) {
    if (role != gFontCache.role) {
        gFontCache.role = role;
        const std::string key = RoleKey(role);
        gFontCache.face = RegGetString(HKEY_CURRENT_USER, key, "");
        const std::string size = RegGetString(HKEY_CURRENT_USER, key, "Size");
        const std::string style = RegGetString(HKEY_CURRENT_USER, key, "Style");
        if (!gFontCache.face.empty()) {
            gFontCache.size = NumberOf(size);
            gFontCache.bold = style.find("Bold") != std::string::npos;
            gFontCache.italic = style.find("Italic") != std::string::npos;
        }
    }
    if (gFontCache.face.empty()) return;
    font.SetName(gFontCache.face);
    font.SetSize(gFontCache.size);
    font.SetBold(gFontCache.bold);
    font.SetItalic(gFontCache.italic);
}

void SetFontFromRegistry(forms::Control& obj, const std::string& role) {
    SetFontFromRegistry(obj.Font, role);
}

void SetFontFromRegistry(forms::Form& obj, const std::string& role) { SetFontFromRegistry(obj.Font, role); }

std::string GetFontNameFromRegistry(const std::string& role) {
    const std::string face = RegGetString(HKEY_CURRENT_USER, RoleKey(role), "");
    return face.empty() ? role : face;
}

float GetFontSizeFromRegistry(const std::string& role) {
    const std::string size = RegGetString(HKEY_CURRENT_USER, RoleKey(role), "Size");
    return size.empty() ? 0.0f : NumberOf(size);
}

void CenterForm(forms::Form& form) {
    form.Left = (forms::Screen.Width() - form.Width) / 2;
    form.Top = (forms::Screen.Height() - form.Height) / 2;
}

void FitButtonToCaption(forms::CommandButton& button, forms::Form& form) {
    const long long centre = rt::RoundEven(button.Left + button.Width / 2);
    const long long width = rt::RoundEven(form.TextWidth(button.Caption())) + 360;
    button.Width = static_cast<float>(width);
    button.Left = static_cast<float>(centre) - button.Width / 2;
}

void SetPageImage(forms::Image& picture, forms::Form& page) {
    forms::Image* img = page.Find<forms::Image>("img");
    if (img == nullptr) return;
    img->SetPicture(picture.Picture());
    img->Top = page.Height - picture.Height - 300;
    img->ZOrder(1);
}

void SetListTab(forms::ListBox& list, int pos) {
    const std::vector<std::int32_t> stops = {static_cast<std::int32_t>(pos) * 4};
    list.SetTabStops(stops);
}

void SetListTabs(forms::ListBox& list, int pos1, int pos2) {
    const std::vector<std::int32_t> stops = {static_cast<std::int32_t>(pos1) * 4,
                                             static_cast<std::int32_t>(pos2) * 4};
    list.SetTabStops(stops);
}

void FillFieldNameList(forms::ListControl& list) {
    list.Clear();
    const int n = std::min(gFieldCount, static_cast<int>(gFields.size()));
    for (int i = 1; i <= n; ++i) list.AddItem(gFields[static_cast<std::size_t>(i - 1)].Name);
}

void FillFieldValueList(forms::ListControl& list) {
    list.Clear();
    const int n = std::min(gFieldCount, static_cast<int>(gFields.size()));
    for (int i = 1; i <= n; ++i) list.AddItem(gFields[static_cast<std::size_t>(i - 1)].Value);
}

void ResetFontsFromRegistryState() { gFontCache = RegistryFontCache{}; }

}  // namespace kelto
