// The person at the screen, with the live window on: the questions that no queued answer or
// script step fits go to real dialogs, and a program runs with its windows until it ends.
#pragma once
#include <functional>
#include <string>

#include "platform/operator/operator.h"

namespace present {

// Installs the operator's unexpected-question handler (operator.h) that asks the person:
// - "MsgBox": a message box with the question's buttons, icon, title and default button;
// - "FileOpen" / "FileSave": the file dialog over the machine's drives (C: and Z: beside
//   each other), starting in the folder of the initial name when it has one, else the folder
//   the program gives (else its current folder), with its filters; the chosen file comes back
//   as a program path. A name typed in is a path of the machine from the folder shown
//   (forms::TypedPath: "Z:\home", "C:/Data/a.csv", "Sub\a.csv"); a folder is gone into. One
//   that starts with "/" or "~" is the host's, as before. The toolkit checks the name afterwards
//   as the system's dialog does (its own overwrite and create prompts); a name it refused comes
//   back as the dialog's warning, shown before the dialog opens again in the folder it was left
//   in, the name still in its File name box as it was typed; a host file the program cannot
//   name is said at once;
// - "PopupMenu": the menu's items at the pointer;
// - "Input" (a modal form waits for the person): sleeps in Qt's wait until the person acts
//   and answers op::kInputQueued; with no window to act on, the form is closed as by its
//   close box;
// - the word processor's dialogs: each as its own dialog, its title, question and buttons,
//   with the data source's connection, or the query options' filter and sort rows and the
//   query they make;
// - anything else: its text with OK and Cancel.
void UseInteractiveOperator();
// The answer the person gives to one question (the handler above).
op::Answer AskPerson(const op::Shown& question);

// Runs a program with the live window: start, then the toolkit's event loop until no form
// is loaded or the process ends; the word processor outlives it, its window staying until the
// person closes it (OutlastTheProgram). Returns the program's exit code.
int RunWindowed(const std::function<void()>& start);

}  // namespace present
