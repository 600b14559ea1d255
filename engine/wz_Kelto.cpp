#include "engine/wz_Kelto.h"

#include <exception>

#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/clipboard.h"
#include "platform/system/clock.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/langlib.h"
#include "platform/system/locale.h"

namespace kelto {
namespace {

bool gResQuiet = false;
bool gResFailed = false;

}  // namespace

// ---- Texts from the language library ----

std::string GetResString(std::int32_t id) {
    std::string text;
    int length = gResLib != 0 ? sys::LoadString(gResLib, id, text) : 0;
    if (length != 0) {
        gResFailed = false;
        return text;
    }
    gResFailed = true;
    if (!gResQuiet) forms::MsgBox("Cannot find resource string ID #" + std::to_string(id), forms::vbOKOnly);
    return "";
}

std::string GetResStringAround(std::int32_t beforeId, const std::string& middle, std::int32_t afterId) {
    std::string text = GetResString(beforeId);
    text += middle;
    text += GetResString(afterId);
    return text;
}

void SetResStringQuiet(bool quiet) { gResQuiet = quiet; }
bool GetResStringFailed() { return gResFailed; }

void ResetResStringState() {
    gResQuiet = false;
    gResFailed = false;
}

// ---- Reports ----

void ShowError(std::int32_t errNo, const std::string& procName, bool fatal) {
    try {
        forms::MsgBox("<#" + std::to_string(errNo) + "> " + rt::ErrorText(errNo) + "\r\n(" + procName + ")",
                      forms::vbOKOnly);
    } catch (const std::exception&) {
        // A report that cannot be shown must not stop the caller's way out.
    }
    if (fatal) ShutDownWizard();
}

void binFileErrMsg(std::int32_t errNo, const std::string& fileName) {
    forms::Beep();
    forms::SetMousePointer(forms::vbDefault);
    forms::MsgBox(
        "<#" + std::to_string(errNo) + "> " + rt::ErrorText(errNo) + "\r\n(binFileErrMsg) sFile$=" + fileName,
        forms::vbExclamation);
}

bool FileExists(const std::string& path, bool showMsg) {
    if (path.empty()) return false;
    std::string found;
    try {
        found = rt::Dir(path, rt::vbNormal);
    } catch (const rt::RtError&) {
        return false;
    }
    if (!found.empty()) return true;
    if (showMsg) {
        forms::Beep();
        forms::SetMousePointer(forms::vbDefault);
        forms::MsgBox(GetResStringAround(1611, path, 1612), forms::vbExclamation);
    }
    return false;
}

// ---- Text lists ----

int CountOccurrences(const std::string& text, const std::string& find) {
    if (find.empty()) return 0;
    int count = 0;
    for (auto at = text.find(find); at != std::string::npos; at = text.find(find, at + find.size())) ++count;
    return count;
}

std::string CutToken(std::string& text, const std::string& sep) {
    auto at = sep.empty() ? std::string::npos : text.find(sep);
    if (at == std::string::npos) {
        std::string all;
        all.swap(text);
        return all;
    }
    std::string head = text.substr(0, at);
    text.erase(0, at + sep.size());
    return head;
}

std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& repl) {
    if (find.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (auto at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out += repl;
        from = at + find.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

}  // namespace kelto

// ---- Clipboard with retries ----

namespace kelto {
namespace {

// Runs op until it succeeds, letting the event loop run between tries; after 3 seconds of
// failures asks Retry/Cancel. Returns false when the user cancelled.
template <typename Op>
bool WithClipboardRetry(Op op) {
    double start = sys::Now();
    for (;;) {
        int errNo = 0;
        try {
            op();
            return true;
        } catch (const rt::RtError& e) {
            errNo = e.number;
        }
        sys::DoEvents();
        if (sys::Now() - start <= 3.0) continue;
        if (forms::MsgBox(rt::ErrorText(errNo), forms::vbRetryCancel) != forms::vbRetry) return false;
        start = sys::Now();
    }
}

}  // namespace

bool ClipboardClearRetry() {
    return WithClipboardRetry([] { sys::ClipboardClear(); });
}

bool ClipboardClear() {
    // The only way the retries end without a clear clipboard is the user's Cancel.
    return ClipboardClearRetry();
}

bool ClipboardSetTextRetry(const std::string& text, std::int32_t format) {
    int cf = format == kClipboardRtf ? sys::CF_RTF : sys::CF_TEXT;
    return WithClipboardRetry([&] { sys::ClipboardSetText(text, cf); });
}

// ---- Lookups ----

std::int32_t KeyboardCharset() {
    switch (sys::KeyboardLanguage()) {
        case 1025:
            return 178;
        case 1032:
            return 161;
        case 1037:
            return 177;
        case 1049:
            return 204;
        case 1055:
            return 162;
        case 1060:
            return 238;
        case 1063:
            return 186;
        default:
            return 0;
    }
}

std::string GetParenText(const std::string& text) {
    auto open = text.find('(');
    if (open == std::string::npos) return "";
    auto close = text.find(')', open + 1);
    if (close == std::string::npos) return "";
    return text.substr(open + 1, close - open - 1);
}

std::string GetOdbcFileFilter() {
    std::string names, data;
    if (!RegEnumValues(sys::HKEY_LOCAL_MACHINE, "Software\\ODBC\\ODBCINST.INI\\ODBC Drivers", names, data))
        return "";
    const std::string kChr0(1, '\0');
    std::string filter;
    while (!names.empty()) {
        std::string name = CutToken(names, kChr0);
        std::string state = CutToken(data, kChr0);
        std::string ext = GetParenText(name);
        if (ext.empty() || name.empty()) continue;
        if (rt::LCase(state) != "installed") continue;
        if (std::string("*.txt; *.csv; *.mdb; *.xls; *.dbf").find(ext) == std::string::npos) continue;
        filter += "|" + name + "|" + ext;
    }
    return filter;
}

bool HasWordImportConverter(const std::string& kind) {
    std::string key = "Software\\Microsoft\\Office\\9.0\\Word\\Text Converters\\Import";
    std::string k = rt::LCase(kind);
    if (k == "scd")
        key += "\\SPLUS";
    else if (k == "pab")
        key += "\\MSPAB";
    else if (k == "olk")
        key += "\\OUTLOOK";
    return !RegGetString(sys::HKEY_CURRENT_USER, key, "Extensions").empty();
}

int GetMaxComponentLength(const std::string& path) {
    int maxLength = 0;
    if (sys::GetVolumeMaxComponentLength(path.substr(0, 3), maxLength)) return maxLength;
    return 256;
}

std::string GetSampleDocPath() {
    int d = gLayout.DataFormat;
    if (d > 9) {
        int first = d;
        while (first > 9) first /= 10;
        d -= 10 * first;
    }
    std::string name = d != 0 ? "SLN" : "SAD" + gAddressLayout;
    std::string path = gAppPath + name + gLanguage + ".doc";
    if (!FileExists(path, true)) ShutDownWizard();
    return path;
}

}  // namespace kelto
