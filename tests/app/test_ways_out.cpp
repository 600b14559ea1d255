// Every way a run ends, on every page a walk reaches: Finish, Cancel answered Yes, the close box
// answered Yes, the word processor closing, a fatal error report, a failing script line. Each
// run goes on in a child process that ends as keltowiz ends: the replay's report, the machine
// closed, the process left with the exit code, and with it every page object still loaded (the
// process runs no page's unload). The child must end with the documented exit code and report,
// never by a signal or an abort.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/StartWizard.h"
#include "engine/WordWatch.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/session.h"
#include "platform/operator/script.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/machine.h"
#include "platform/system/regstore.h"
#include "platform/system/windows.h"
#include "platform/word/control.h"
#include "tests/app/walk_support.h"
#include "tests/support/test_machine.h"

namespace {

// Longer than any child takes, also under the sanitizers.
constexpr unsigned kChildSeconds = 120;

// A page and the walk from the start of the program that ends on it.
struct PageWalk {
    const char* page;
    std::string walk;
};
void PrintTo(const PageWalk& p, std::ostream* out) { *out << p.page; }

const std::string kProduct = "click frm01.cmdNext\nchoose frm02.List1 \"KP-1020\"\nclick frm02.cmdNext\n";
const std::string kNewList = kProduct +
                             "click frm03.opt(1)\nclick frm03.cmdNext\n"
                             "type frm08.txtFile \"Holiday cards\"\nclick frm08.cmdNext\n";
const std::string kRecord = kNewList + "type frm16.txtFld(1) \"Ann\"\ntype frm16.txtFld(9) \"02134\"\n";
const std::string kEntries =
    "click frm01.cmdNext\nchoose frm02.List1 \"KP-3371\"\nclick frm02.cmdNext\n"
    "click frm03.opt(4)\nclick frm03.cmdNext\n";
const std::string kCsv = "C:\\people.csv";

const std::vector<PageWalk>& Pages() {
    static const std::vector<PageWalk> pages = {
        {"frm01", ""},
        {"frm02", "click frm01.cmdNext\n"},
        {"frm18", "click frm01.cmdNext\nchoose frm02.List1 \"KP-1040\"\nclick frm02.cmdNext\n"},
        {"frm03", kProduct},
        {"frm04", kProduct + "click frm03.opt(0)\nclick frm03.cmdNext\n"},
        {"frm05", kProduct + "click frm03.opt(0)\nclick frm03.cmdNext\nclick frm04.cmdOpen\nfile \"" + kCsv +
                      "\"\nclick frm04.cmdNext\n"},
        {"frm08", kProduct + "click frm03.opt(1)\nclick frm03.cmdNext\n"},
        {"frm16", kNewList},
        {"frm09", kRecord + "click frm16.cmdNext\n"},
        {"frm15", kRecord + "click frm16.cmdNext\ntick frm09.chkBarCode\nclick frm09.cmdNext\n"},
        {"frm06", kProduct + "click frm03.opt(3)\nclick frm03.cmdNext\n"},
        {"frm10", kProduct + "click frm03.opt(2)\nclick frm03.cmdNext\n"},
        {"frm12", kEntries},
        {"frm13", kEntries + "type frm12.TER(0) \"Kilo\"\nclick frm12.cmdNext\n"},
        {"frm14",
         "click frm01.cmdNext\nchoose frm02.List1 \"KP-3400\"\nclick frm02.cmdNext\n"
         "click frm03.opt(3)\nclick frm03.cmdNext\ntype frm06.TER(1) \"Kelto\"\nclick frm06.cmdNext\n"},
        {"frm07", kProduct + "click frm03.opt(3)\nclick frm03.cmdNext\ntype frm06.TER(1) \"Kelto\"\n"
                             "click frm06.cmdNext\n"},
    };
    return pages;
}

// A way out: the script's lines after the walk (%s stands for the page), what happens meanwhile
// outside the wizard (before the first of these lines), and how the run must end.
struct WayOut {
    const char* name;
    const char* lines;
    std::function<void()> meanwhile;
    int exitCode;
    const char* report;  // a regular expression
};

const char* const kEnded = "the session ended with the program \\(exit code 0\\)";

const std::vector<WayOut>& AllWaysOut() {
    static const std::vector<WayOut> ways = {
        {"Cancel", "click %s.cmdCancel\nanswer Yes\nexpect ended\n", {}, 0, kEnded},
        {"close box", "close %s\nanswer Yes\nexpect ended\n", {}, 0, kEnded},
        {"the word processor closes", "wait 1\nexpect ended\n",
         [] { sys::DestroyWindow(sys::FindWindow(kelto::kWordWindowClass, "")); }, 0, kEnded},
        {"a fatal report", "wait 1\nanswer OK \"(Somewhere)\"\nexpect ended\n",
         [] { sys::PostWork([] { kelto::ShowError(5, "Somewhere", true); }); }, 0, kEnded},
        {"a failing line", "click %s.nothing\n", {}, 1, "line [0-9]+: frm[0-9]+ has no control nothing"},
    };
    return ways;
}

std::string Fill(std::string lines, const std::string& page) {
    for (std::size_t at; (at = lines.find("%s")) != std::string::npos;) lines.replace(at, 2, page);
    return lines;
}

class EndOfRun : public walktest::WalkTest, public testing::WithParamInterface<PageWalk> {
protected:
    // In the child: the walk and the way out on a machine of its own, then the end of the
    // process as keltowiz ends it.
    [[noreturn]] void EndThere(const std::string& script, const std::function<void()>& meanwhile,
                               int meanwhileLine) {
        ::alarm(kChildSeconds);  // a child that hangs fails by the signal
        testsupport::InstallMachineWithWord(prefix() + "/child", 0.05);
        std::filesystem::remove_all(sys::ResolvePath(word::DocumentsFolder()));  // an earlier child's
        testsupport::WriteMachineFile(kCsv, "Name,City\r\nAnn,Boston\r\n");
        sys::RegSetDword(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Security", "Level",
                         1);
        op::WatchSteps([&](const op::Step& step) {
            if (step.line == meanwhileLine && meanwhile) meanwhile();
        });
        const forms::SessionResult result = forms::RunSessionScript(script, kelto::StartWizard);
        std::cerr << rt::ToUtf8(result.Describe()) << std::endl;
        const int code = !result.ok ? 1 : result.exitCode;
        if (!result.ended) {
            try {
                rt::EndProcess(code);
            } catch (const rt::ProcessEnded&) {
            }
        }
        sys::MachineClose();
        std::exit(code);
    }
};

TEST_P(EndOfRun, EveryWayOutEndsWithItsExitCodeAndReport) {
    const PageWalk& page = GetParam();
    const std::string walk = page.walk + "expect page " + page.page + "\n";
    const int wayLine = static_cast<int>(std::count(walk.begin(), walk.end(), '\n')) + 1;
    std::vector<WayOut> ways = AllWaysOut();
    if (std::string(page.page) == "frm07")
        ways.push_back(
            {"Finish", "untick frm07.chkShowHelp\nclick frm07.cmdDone\nexpect ended\n", {}, 0, kEnded});
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_EXIT(EndThere(walk + Fill(way.lines, page.page), way.meanwhile, wayLine),
                    testing::ExitedWithCode(way.exitCode), way.report);
    }
}

INSTANTIATE_TEST_SUITE_P(OnEveryPage, EndOfRun, testing::ValuesIn(Pages()),
                         [](const auto& info) { return std::string(info.param.page); });

}  // namespace
