// Whether Qt can open its windows here. Qt ends the process (a fatal error) when the display it
// is pointed at cannot be reached, so the question is put to a child process: it makes Qt's
// application object and leaves; the parent reads what Qt said about it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/presenter/presenter.h"

namespace present {
namespace {

// A display that does not answer at all (a remote one) is given up after this long.
constexpr unsigned kProbeSeconds = 10;

// What Qt said about the display: its line about the connection when it wrote one (it may first
// say which platforms it passed over), else its first line; "" when it wrote nothing.
std::string QtsWord(const std::string& text) {
    std::string first;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.find("connect") != std::string::npos) return line;
        if (first.empty()) first = line;
        start = end + 1;
    }
    return first;
}

[[noreturn]] void ProbeInChild(int errorPipe) {
    ::dup2(errorPipe, STDERR_FILENO);
    if (const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) ::dup2(null, STDOUT_FILENO);
    ::alarm(kProbeSeconds);
    int argc = 1;
    char name[] = "keltowiz";
    char* argv[] = {name, nullptr};
    { QApplication probe(argc, argv); }
    // Leaves without the parent's exit work (its machine, its buffers are the parent's).
    ::_exit(0);
}

}  // namespace

std::string WhyNoWindows() {
    if (QApplication::instance()) return {};
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::string("cannot ask the window system: ") + std::strerror(errno);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::string("cannot ask the window system: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(fds[0]);
        ProbeInChild(fds[1]);
    }
    ::close(fds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (said.size() < 16384) said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (std::string word = QtsWord(said); !word.empty()) return word;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "the window system did not answer";
    return "the window system refused the connection";
}

}  // namespace present
