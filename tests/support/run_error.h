// The run-time error a call raised: tests compare numbers instead of each catching rt::RtError.
#pragma once
#include <functional>

namespace testsupport {

// The run-time error number the call raises, 0 when it raises none. Any other exception
// passes through.
int ErrorOf(const std::function<void()>& call);

}  // namespace testsupport
