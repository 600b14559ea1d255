// Help over the help viewer: topics by context number, pop-ups, closing.
#pragma once
#include <cstdint>
#include <string>

namespace kelto {

extern bool gHelpOpen;
extern bool gHelpTopWindow;

// The help file of the application: gAppPath & "KeltoWiz.HLP" & ">(W95SEC)"; F1 on the forms then
// shows its topics through ShowHelpTopic.
void SetAppHelpFile();

void ShowHelpTopic(std::int32_t contextId);
void ShowHelpPopup(std::int32_t contextId);
void SetHelpTopWindow(bool flag);
void CloseHelp();

void ResetHelpState();

}  // namespace kelto
