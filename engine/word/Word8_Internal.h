// Helpers shared by the word processor's modules. Not for use outside engine/word.
#pragma once
#include <functional>
#include <string>

#include "platform/word/word.h"

namespace kelto::word8 {

// The application object; raises AutomationError 91 while there is none.
word::Application& App();

// Clipboard error 521 that the user did not want to retry.
struct ClipboardCancelled : word::AutomationError {
    explicit ClipboardCancelled(const word::AutomationError& e) : word::AutomationError(e) {}
};

// Runs one call into the word processor. Clipboard error 521 asks Retry/Cancel ("<#521> " &
// description & CR LF & "(" & procName & ")"); Retry runs the call again, Cancel raises
// ClipboardCancelled. Every other failure passes on.
void Call(const std::string& procName, const std::function<void()>& call);

// Runs one call with its failure collected in err (the last failure's number wins), as an
// error trap that resumes with the next statement does.
void Collect(int& err, const std::function<void()>& call);

// The word processor's window tracking is needed under the "MSWord9" target only.
bool IsWord2000();

// "\t"-separated description: Connection, SQLStatement, SQLStatement1 taken off the front.
struct Description {
    std::string connection, sql, sql1;
};
Description SplitDescription(std::string& sQuery);

// OpenDataSource's ten named arguments of an attach without passwords: the source, not
// confirmed, read-write, linked, not in the recent files, no revert, format 0, and the
// description's connection and query.
word::OpenDataSourceArgs DataSourceArgs(const std::string& name, const Description& d);

// The source the last Word8DataSourceOpen was given (data file, TAB, description): the one the
// query-options dialog then shows.
extern std::string gOpenedSource;

}  // namespace kelto::word8
