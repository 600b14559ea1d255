#include "tests/support/run_error.h"

#include "platform/runtime/error.h"

namespace testsupport {

int ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const rt::RtError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace testsupport
