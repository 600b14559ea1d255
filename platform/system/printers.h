// The machine's printers, as its registry records them: one subkey per printer under
// HKEY_LOCAL_MACHINE "System\CurrentControlSet\Control\Print\Printers", with the values
// "Printer Driver" and "Port"; the value "Default" of that key names the default printer.
// The installer records one; a machine without the key has no printer.
#pragma once
#include <string>
#include <vector>

namespace sys {

constexpr const char* kPrintersKey = "System\\CurrentControlSet\\Control\\Print\\Printers";

struct PrinterInfo {
    std::string name;
    std::string driver;
    std::string port;
};

// Every printer, in registry order.
std::vector<PrinterInfo> Printers();
// The printer that "Default" names when it exists, else the first printer; "" when none.
std::string DefaultPrinter();

// Records a printer (and makes it the default when there is none yet, or when asked).
// False when the name is empty or holds a "\" or the registry write fails.
bool AddPrinter(const std::string& name, const std::string& driver, const std::string& port,
                bool makeDefault = false);
bool SetDefaultPrinter(const std::string& name);  // false for a printer that is not recorded
bool RemovePrinter(const std::string& name);

}  // namespace sys
