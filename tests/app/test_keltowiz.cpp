// keltowiz replays the session script named by KELTO_SESSION on the machine in KELTO_PREFIX,
// laid out by keltoinst; the label document lands in the documents folder under HOME.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The machine in prefix, laid out by the installer (with US English regional settings, whatever
// the host's locale).
void Install(const std::string& prefix) {
    const std::string cmd =
        "LC_ALL=C KELTO_PREFIX=" + Quote(prefix) + " " + Quote(KELTOINST_PATH) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// Runs keltowiz on the machine in prefix, with the folder above it as the user's home, without
// a display unless env gives one ("NAME=value ..." added to the environment).
Outcome Keltowiz(const std::string& prefix, const std::string* session, const std::string& env = "") {
    const std::string home = std::filesystem::path(prefix).parent_path().string();
    std::string cmd =
        "env -u KELTO_SESSION -u KELTO_SHOW -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=" +
        Quote(home) + " KELTO_PREFIX=" + Quote(prefix);
    if (session) cmd += " KELTO_SESSION=" + Quote(*session);
    if (!env.empty()) cmd += " " + env;
    cmd += " " + Quote(KELTOWIZ_PATH) + " 2>&1";
    Outcome run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe)) run.output += buf.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Keltowiz, ReplaysTheSessionScriptAndReportsTheFailingLine) {
    testsupport::TempDir dir;
    const std::string prefix = dir.path() + "/machine";

    Install(prefix);

    // Without a script (and no window to show the wizard in) it says how to run it.
    Outcome noSession = Keltowiz(prefix, nullptr);
    EXPECT_EQ(noSession.exitCode, 2);
    EXPECT_NE(noSession.output.find("KELTO_SESSION=install/sessions/identical-labels.txt"), std::string::npos)
        << noSession.output;
    EXPECT_NE(noSession.output.find("no display"), std::string::npos) << noSession.output;

    const std::string empty = dir.path() + "/empty.txt";
    testsupport::WriteHostFile(empty, "# the welcome page only\n\nexpect page frm01\n");
    Outcome ok = Keltowiz(prefix, &empty);
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_NE(ok.output.find("ran to its end"), std::string::npos) << ok.output;

    const std::string walk = dir.path() + "/walk.txt";
    testsupport::WriteHostFile(walk, "# start\n\nclick frm01.cmdNext\nexpect page frm03\n");
    Outcome failed = Keltowiz(prefix, &walk);
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    EXPECT_NE(
        failed.output.find("line 4: expected frm03 on the screen, but it is not loaded (the active form is "
                           "frm02)"),
        std::string::npos)
        << failed.output;

    const std::string broken = dir.path() + "/broken.txt";
    testsupport::WriteHostFile(broken, "click frm01.cmdNext\nanswer Perhaps\n");
    Outcome malformed = Keltowiz(prefix, &broken);
    EXPECT_EQ(malformed.exitCode, 1);
    EXPECT_NE(malformed.output.find("line 2: cannot read the script: unknown button \"Perhaps\""),
              std::string::npos)
        << malformed.output;

    // A script saved as UTF-16 is refused as such, not read as nonsense.
    const std::string wide = dir.path() + "/wide.txt";
    testsupport::WriteHostFile(wide, std::string("\xFF\xFE") + std::string("c\0l\0i\0c\0k\0", 10));
    Outcome utf16 = Keltowiz(prefix, &wide);
    EXPECT_EQ(utf16.exitCode, 1);
    EXPECT_NE(utf16.output.find("line 1: cannot read the script: it is UTF-16 text"), std::string::npos)
        << utf16.output;

    const std::string missing = dir.path() + "/missing.txt";
    Outcome none = Keltowiz(prefix, &missing);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.output.find("cannot read the session script"), std::string::npos) << none.output;
}

// The bundled walk: identical address labels to Finish on a first run; the one label document
// is kept in the documents folder, with both lines of the label: the first bold at 14 points,
// the second plain at the label's own size, and the run says where.
TEST(Keltowiz, TheBundledWalkLeavesTheLabelDocumentInTheDocumentsFolder) {
    testsupport::TempDir dir;
    const std::string prefix = dir.path() + "/machine";
    Install(prefix);
    const std::string walk = std::string(KELTO_SOURCE_DIR) + "/install/sessions/identical-labels.txt";
    Outcome run = Keltowiz(prefix, &walk);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string documents = dir.path() + "/Documents";
    EXPECT_NE(run.output.find("keeps its documents in " + documents), std::string::npos) << run.output;
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(documents)) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    // The last line names the document with its full path.
    EXPECT_TRUE(run.output.ends_with("keltowiz: saved " + kept[0] + "\n")) << run.output;
    const std::string rtf = testsupport::ReadHostFile(kept[0]);
    EXPECT_NE(rtf.find("\\fs28\\b Kelto Pellaren"), std::string::npos);
    EXPECT_NE(rtf.find("\\plain\\f0\\fs20 12 Harbour Street"), std::string::npos);
}

// Cancel on a page with label editors: the pages' objects are destroyed with the process, and
// the run still ends with its exit code and its closing report.
TEST(Keltowiz, CancelOnTheOneLabelPageEndsWithTheReport) {
    testsupport::TempDir dir;
    const std::string prefix = dir.path() + "/machine";
    Install(prefix);
    const std::string walk = dir.path() + "/cancel.txt";
    testsupport::WriteHostFile(walk,
                               "click frm01.cmdNext\nchoose frm02.List1 \"KP-1020\"\nclick frm02.cmdNext\n"
                               "click frm03.opt(3)\nclick frm03.cmdNext\nexpect page frm06\n"
                               "click frm06.cmdCancel\nanswer Yes\nexpect ended\n");
    Outcome run = Keltowiz(prefix, &walk);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("the session ended with the program (exit code 0)"), std::string::npos)
        << run.output;
}

TEST(Keltowiz, AScriptItCannotReadIsReportedAsAFailure) {
    testsupport::TempDir dir;
    const std::string prefix = dir.path() + "/machine";
    std::vector<std::pair<std::string, std::string>> scripts = {{dir.path(), "it is a folder"}};
    if (::geteuid() != 0) {  // the superuser reads any file
        const std::string locked = dir.path() + "/locked.txt";
        testsupport::WriteHostFile(locked, "# nothing\n");
        ::chmod(locked.c_str(), 0);
        scripts.emplace_back(locked, "Permission denied");
    }
    for (const auto& [script, why] : scripts) {
        Outcome run = Keltowiz(prefix, &script);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("cannot read the session script " + script + ": " + why), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("ran to its end"), std::string::npos) << run.output;
    }
}

#if KELTO_HAVE_PRESENTER
// KELTO_SHOW=1 replays the script with the live window on (here drawn into memory); a display
// does not turn a replay into a windowed run.
TEST(Keltowiz, ReplaysWithTheWindowShownWhenAsked) {
    testsupport::TempDir dir;
    const std::string prefix = dir.path() + "/machine";
    Install(prefix);
    const std::string empty = dir.path() + "/empty.txt";
    testsupport::WriteHostFile(empty, "# the welcome page only\nexpect page frm01\n");
    for (const char* env :
         {"KELTO_SHOW=1 QT_QPA_PLATFORM=offscreen", "DISPLAY=:99 QT_QPA_PLATFORM=offscreen"}) {
        SCOPED_TRACE(env);
        Outcome shown = Keltowiz(prefix, &empty, env);
        EXPECT_EQ(shown.exitCode, 0) << shown.output;
        EXPECT_NE(shown.output.find("ran to its end"), std::string::npos) << shown.output;
    }
}

// A display that is named but cannot be reached: the program says so and how to run a script
// instead of being ended by Qt, and a watched replay runs headless.
TEST(Keltowiz, ADisplayThatCannotBeReachedFallsBackToTheHeadlessRun) {
    for (const char* socket : {"/tmp/.X11-unix/X99", "/tmp/kelto-no-display"}) {
        if (std::filesystem::exists(socket)) GTEST_SKIP() << socket << " exists here";
    }
    testsupport::TempDir dir;
    const std::string prefix = dir.path() + "/machine";
    Install(prefix);
    for (const char* env : {"DISPLAY=:99", "WAYLAND_DISPLAY=/tmp/kelto-no-display"}) {
        SCOPED_TRACE(env);
        Outcome run = Keltowiz(prefix, nullptr, env);
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_NE(run.output.find("cannot open the wizard's window: the display " + std::string(env) +
                                  " cannot be reached ("),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("KELTO_SESSION=install/sessions/identical-labels.txt"), std::string::npos)
            << run.output;
    }
    const std::string empty = dir.path() + "/empty.txt";
    testsupport::WriteHostFile(empty, "# the welcome page only\nexpect page frm01\n");
    Outcome watched = Keltowiz(prefix, &empty, "KELTO_SHOW=1 DISPLAY=:99");
    EXPECT_EQ(watched.exitCode, 0) << watched.output;
    EXPECT_NE(watched.output.find("KELTO_SHOW=1, but no window can be opened"), std::string::npos)
        << watched.output;
    EXPECT_NE(watched.output.find("ran to its end"), std::string::npos) << watched.output;
}
#endif

}  // namespace
