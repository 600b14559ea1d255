// The pages of the label text design as the program's page forms: InstallDesignPages puts them
// into the table of page forms (pages/PageProtocol.h), where the flow reaches them by PageId.
#pragma once

namespace kelto {

void InstallDesignPages();

// Every page of this folder back to its start.
void ResetDesignPagesState();

}  // namespace kelto
