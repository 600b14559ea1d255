// The engine's shared services: texts from the language library, the error reports, the
// file check, text lists, clipboard retries and lookups of what the machine offers.
#pragma once
#include <cstdint>
#include <string>

namespace kelto {

// ---- Texts from the language library ----
// The text with that number; "" when missing (then, unless quiet, a message box
// "Cannot find resource string ID #<id>").
std::string GetResString(std::int32_t id);
// Text beforeId & middle & text afterId, the two texts looked up in that order (so that
// failed lookups report in the order a reader meets them).
std::string GetResStringAround(std::int32_t beforeId, const std::string& middle, std::int32_t afterId);
void SetResStringQuiet(bool quiet);
bool GetResStringFailed();

// ---- Reports ----
// "<#" & errNo & "> " & the error's text & CR LF & "(" & procName & ")"; fatal ends the run.
void ShowError(std::int32_t errNo, const std::string& procName, bool fatal);
// "<#" & errNo & "> " & the error's text & CR LF & "(binFileErrMsg) sFile$=" & fileName.
void binFileErrMsg(std::int32_t errNo, const std::string& fileName);
// True when path names an existing plain file (wildcards match as patterns). With showMsg a
// missing file is reported with texts 1611 & path & 1612.
bool FileExists(const std::string& path, bool showMsg);

// ---- Text lists ----
// Non-overlapping matches of find in text; 0 for an empty find.
int CountOccurrences(const std::string& text, const std::string& find);
// Returns the part of text before the first sep and leaves the rest in text; without sep (or
// with an empty sep) returns all of text and leaves text empty.
std::string CutToken(std::string& text, const std::string& sep);
// Replaces every find by repl, left to right, never searching an inserted repl again; an
// empty find gives text unchanged.
std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& repl);

// ---- Clipboard with retries ----
// The clipboard format number of Rich Text Format in the forms toolkit.
constexpr std::int32_t kClipboardRtf = -16639;
constexpr std::int32_t kClipboardText = 1;
// Clears the clipboard, retrying for 3 seconds, then asking Retry/Cancel. False when the
// user gave up.
bool ClipboardClearRetry();
// ClipboardClearRetry until the clipboard is clear or the user cancels; false on cancel.
bool ClipboardClear();
// Puts text on the clipboard (as RTF when format is kClipboardRtf), with the same retries.
// Returns whether the text is on the clipboard.
bool ClipboardSetTextRetry(const std::string& text, std::int32_t format = kClipboardText);

// ---- Lookups ----
std::int32_t KeyboardCharset();
std::string GetOdbcFileFilter();
std::string GetParenText(const std::string& text);
bool HasWordImportConverter(const std::string& kind);
std::string GetSampleDocPath();
int GetMaxComponentLength(const std::string& path);

void ResetResStringState();

}  // namespace kelto

// ---- Captions every page takes from the language library ----
namespace forms {
class Form;
}

namespace kelto {

// The page's cmdHelp, cmdBack, cmdNext and cmdCancel get texts 1001 to 1004; then those
// buttons and the page get the font of the role "Label". A button the page lacks is skipped.
void SetWizardButtonCaptions(forms::Form& page);
// The page's menu items mnuEditItem(0, 2, 3, 4, 5, 7) get texts 1691 to 1696; the separators
// 1 and 6 keep theirs.
void SetEditMenuCaptions(forms::Form& page);

}  // namespace kelto
