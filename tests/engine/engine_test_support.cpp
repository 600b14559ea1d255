#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include "engine/ResetAll.h"
#include "platform/operator/operator.h"

namespace testsupport {

void EngineTest::SetUp() {
    MachineTest::SetUp();
    kelto::ResetAllState();
    op::SetUnexpectedHandler([](const op::Shown& q) {
        ADD_FAILURE() << "unexpected " << q.kind << ": \"" << q.text << "\"";
        op::Answer a;
        a.result = 2;  // Cancel, the safe way out
        return a;
    });
}

void EngineTest::TearDown() {
    EXPECT_EQ(op::PendingAnswers(), 0u) << "answers queued but never asked for";
    kelto::ResetAllState();
    MachineTest::TearDown();
}

}  // namespace testsupport
