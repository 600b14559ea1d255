/*
 * Reads and edits the printer list kept under kPrintersKey in HKEY_LOCAL_MACHINE. Each subkey is a
 * printer, and names are compared without regard to case. Every call reads the registry afresh, so
 * nothing is cached between calls.
 */
#include "platform/system/printers.h"

#include "platform/runtime/text.h"
#include "platform/system/regstore.h"

namespace sys {
namespace {

std::string TextValue(const std::string& key, const std::string& name) {
    const auto v = RegQueryValue(HKEY_LOCAL_MACHINE, key, name);
    // Only the two string types count. The data is cut at its first NUL, so a stored terminator is
    // dropped, and a missing or other-typed value reads as "".
    if (!v || (v->type != REG_SZ && v->type != REG_EXPAND_SZ)) return "";
    return v->data.substr(0, v->data.find('\0'));
}

std::string PrinterKey(const std::string& name) { return std::string(kPrintersKey) + "\\" + name; }

bool Recorded(const std::string& name) {
    const auto names = RegEnumKeyList(HKEY_LOCAL_MACHINE, kPrintersKey);
    if (!names) return false;
    for (const auto& n : *names) {
        if (rt::EqualNoCase(n, name)) return true;
    }
    return false;
}

}  // namespace

std::vector<PrinterInfo> Printers() {
    std::vector<PrinterInfo> list;
    const auto names = RegEnumKeyList(HKEY_LOCAL_MACHINE, kPrintersKey);
    if (!names) return list;
    for (const auto& name : *names) {
        const std::string key = PrinterKey(name);
        list.push_back(PrinterInfo{name, TextValue(key, "Printer Driver"), TextValue(key, "Port")});
    }
    return list;
}

std::string DefaultPrinter() {
    const auto list = Printers();
    if (list.empty()) return "";
    const std::string chosen = TextValue(kPrintersKey, "Default");
    for (const auto& p : list) {
        // The recorded spelling is returned, not the one in Default. A Default that names no
        // recorded printer falls through to the first printer.
        if (!chosen.empty() && rt::EqualNoCase(p.name, chosen)) return p.name;
    }
    return list.front().name;
}

bool AddPrinter(const std::string& name, const std::string& driver, const std::string& port,
                bool makeDefault) {
    // A backslash would make the name a path of nested subkeys.
    if (name.empty() || name.find('\\') != std::string::npos) return false;
    // This is taken before the writes, which would make the list non-empty.
    const bool first = Printers().empty();
    const std::string key = PrinterKey(name);
    if (!RegSetText(HKEY_LOCAL_MACHINE, key, "Printer Driver", driver)) return false;
    if (!RegSetText(HKEY_LOCAL_MACHINE, key, "Port", port)) return false;
    if (first || makeDefault) return RegSetText(HKEY_LOCAL_MACHINE, kPrintersKey, "Default", name);
    return true;
}

bool SetDefaultPrinter(const std::string& name) {
    if (!Recorded(name)) return false;
    return RegSetText(HKEY_LOCAL_MACHINE, kPrintersKey, "Default", name);
}

bool RemovePrinter(const std::string& name) {
    if (name.empty() || !Recorded(name)) return false;
    // Default is left as it was, so DefaultPrinter then falls back to the first printer left.
    return RegDeleteKey(HKEY_LOCAL_MACHINE, PrinterKey(name));
}

}  // namespace sys
