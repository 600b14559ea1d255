#include "tests/platform/word/word_test_support.h"

#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/system/process.h"

namespace wordtest {

void WordTest::SetUp() {
    MachineTest::SetUp();
    word::ResetWordState();
    op::ResetOperatorState();
    word::RegisterWordProgram();
    testsupport::WriteMachineFile(std::string(kWordFolder) + "WINWORD.EXE", "");
}

void WordTest::TearDown() {
    word::ResetWordState();
    op::ResetOperatorState();
    rt::ClearExitHooks();
    MachineTest::TearDown();
}

std::shared_ptr<word::Application> WordTest::Start(const word::StartOptions& options) {
    word::SetStartOptions(options);
    sys::StartProcess(std::string(kWordFolder) + "WINWORD.EXE", sys::vbMaximizedFocus);
    return word::WordRunning() && options.registerAfterEvents == 0 ? word::GetActiveObject("Word.Application")
                                                                   : nullptr;
}

int WordTest::ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const word::AutomationError& e) {
        return e.number == 0 ? -1 : e.number;
    }
    return 0;
}

std::string WordTest::DescriptionOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const word::AutomationError& e) {
        return e.description;
    }
    return "";
}

void QueueWordAnswer(const std::string& kind, int result, const std::map<std::string, std::string>& fields) {
    op::Answer answer;
    answer.kind = kind;
    answer.result = result;
    answer.fields = fields;
    op::QueueAnswer(answer);
}

std::string RtfDoc(const std::string& body, const std::string& prolog) {
    return "{\\rtf1" + prolog + body + "}";
}

}  // namespace wordtest
