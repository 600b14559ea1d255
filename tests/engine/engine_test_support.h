// The fixture of engine tests: a fresh machine, all program state reset, and an operator
// that fails the test on any question no answer was queued for. Files go into the machine
// through WriteMachineFile / ReadMachineFile (tests/support/test_machine.h).
#pragma once
#include <string>

#include "tests/support/test_machine.h"

namespace testsupport {

class EngineTest : public MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace testsupport
