// The address-data pages join the page flow: InstallAddressDataPages registers each page's
// form with the page protocol (pages/PageProtocol.h).
#pragma once

namespace kelto {

void InstallAddressDataPages();
void ResetAddressDataPagesState();

}  // namespace kelto
