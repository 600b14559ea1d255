/*
 * Builds the default call table and keeps a single instance of it that WordCalls hands out by
 * reference, so an entry replaced there changes every later caller until ResetWordLinkState copies
 * in a fresh default table.
 */
#include "engine/WordLink.h"

#include "engine/WordWatch.h"

namespace kelto {
namespace {

WordLink DefaultWordLink() {
    WordLink link;
    link.dispStartWord = [] {
        return StartWord(sys::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot",
                         "Path");
    };
    link.dispSelectTarget = [] {};
    link.dispGetTarget = [] { return std::string(); };
    link.dispActivateWord = [] { ActivateWordWindow(kWordWindowClass); };
    link.dispScreenUpdatingOn = [] {};
    link.dispPrintPreviewExit = [] {};
    link.dispDefaultDirGet = [](int) { return std::string(); };
    link.ReleaseWordApp = [] {};
    return link;
}

WordLink gWordLink = DefaultWordLink();

}  // namespace

WordLink& WordCalls() { return gWordLink; }

void ResetWordLinkState() { gWordLink = DefaultWordLink(); }

}  // namespace kelto
