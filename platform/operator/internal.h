// Shared between the operator's two source files; not for callers.
#pragma once
#include <string>

#include "platform/operator/operator.h"

namespace op {

std::string Describe(const Shown& question);
// When the next step is an answer step: takes it, checks it against the question (a mismatch
// fails at the step's line) and fills answer. False when the next step is no answer step.
bool TakeAnswerStep(const Shown& question, Answer& answer);
// The line of the last step taken from the queue (0 when none).
int LastLineTaken();
// The unexpected-question handler's answer; answered is false when no handler is installed.
Answer AskUnexpectedHandler(const Shown& question, bool& answered);
// Counts one turn of the person (PersonTurns).
void NotePersonTurn();

}  // namespace op
