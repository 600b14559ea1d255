// The printers collection of the forms toolkit: the machine's printers (platform/system/
// printers.h), as the toolkit's Printer objects.
#pragma once
#include <string>
#include <vector>

namespace forms {

struct PrinterObject {
    std::string DeviceName;
    std::string DriverName;
    std::string Port;
};

// Every printer of the machine (empty when none is installed).
std::vector<PrinterObject> Printers();
// The default printer ("Printer"); an empty DeviceName when there is none.
PrinterObject Printer();

}  // namespace forms
