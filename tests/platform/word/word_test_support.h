// A fresh machine with the word processor installed in its folder, for each test.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/support/test_machine.h"

namespace wordtest {

constexpr const char* kWordFolder = "C:\\Program Files\\Microsoft Office\\Office\\";

class WordTest : public testsupport::MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts WINWORD.EXE from its folder with the given options and returns the running object.
    std::shared_ptr<word::Application> Start(const word::StartOptions& options = {});
    // The number an automation call raises, 0 when it raises none.
    static int ErrorOf(const std::function<void()>& call);
    // The description of the automation error the call raises, "" when it raises none.
    static std::string DescriptionOf(const std::function<void()>& call);
};

// Queues the operator's answer to one of the word processor's own questions.
void QueueWordAnswer(const std::string& kind, int result = 1,
                     const std::map<std::string, std::string>& fields = {});

// A small RTF document holding the text.
std::string RtfDoc(const std::string& body,
                   const std::string& prolog = "\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}");

}  // namespace wordtest
