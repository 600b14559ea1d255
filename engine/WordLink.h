// The calls that start-up, shutdown and the per-user setup make into the word processor. They
// go through the dispatch layer (disp...), which forwards to the word processor's modules; this
// table is where that layer plugs in, and where tests put stand-ins of their own. Every entry
// starts out as the default below; ResetWordLinkState puts the defaults back.
//
// Defaults while no dispatch layer is linked in: dispStartWord is StartWord with the registry
// place of the word processor's install folder (the window half of the connection);
// dispActivateWord is ActivateWordWindow("OpusApp"); dispGetTarget is ""; the others do
// nothing (dispDefaultDirGet returns "").
#pragma once
#include <functional>
#include <string>

namespace kelto {

struct WordLink {
    std::function<bool()> dispStartWord;                // start the word processor, connect
    std::function<void()> dispSelectTarget;             // "Target" becomes the word target
    std::function<std::string()> dispGetTarget;         // "MSWord8", "MSWord9", ...
    std::function<void()> dispActivateWord;             // its main window to the front
    std::function<void()> dispScreenUpdatingOn;         // its screen updating back on
    std::function<void()> dispPrintPreviewExit;         // out of its print preview
    std::function<std::string(int)> dispDefaultDirGet;  // its default folder of that index
    std::function<void()> ReleaseWordApp;               // gWordApp := nothing
};

// The table in use.
WordLink& WordCalls();

void ResetWordLinkState();

}  // namespace kelto
