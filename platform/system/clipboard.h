// The machine's clipboard, shared by this program and the programs beside it. It holds text
// in formats: plain text (CF_TEXT) and Rich Text Format, which the forms toolkit numbers
// -16639 (0xFFFFBF01) and the system knows by the registered name "Rich Text Format".
//
// While another program holds the clipboard open, every call raises rt::RtError 521
// ("Can't open Clipboard"). Tests make that happen with the ClipboardHold... functions.
#pragma once
#include <string>

namespace sys {

constexpr int CF_TEXT = 1;
constexpr int CF_RTF = -16639;  // the forms toolkit's number for Rich Text Format
constexpr const char* kRtfFormatName = "Rich Text Format";

// The number of a registered format (0xC000 and up), the same number for the same name
// (without regard to letter case). "Rich Text Format" is the format CF_RTF stands for.
// 0 for an empty name.
int RegisterClipboardFormat(const std::string& name);

// Empties the clipboard.
void ClipboardClear();
// Puts text on the clipboard in one format, replacing what that format held; the other
// formats stay. The text ends at its first character 0, as clipboard text does.
void ClipboardSetText(const std::string& text, int format = CF_TEXT);
// The text held in the format, or "" when the clipboard holds none in it.
std::string ClipboardGetText(int format = CF_TEXT);
// True when the clipboard holds data in the format.
bool ClipboardGetFormat(int format);

// Another program holds the clipboard: for good (until released), for the next n calls,
// or until the clock (clock.h) reaches a time. Releasing ends all three.
void ClipboardHoldByOther(bool hold);
void ClipboardHoldForCalls(int calls);
void ClipboardHoldUntil(double time);
// How many calls have failed with 521 since the last reset.
int ClipboardRefusedCount();

// Empty clipboard, nobody holding it.
void ResetClipboardState();

}  // namespace sys
