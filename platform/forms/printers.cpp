#include "platform/forms/printers.h"

#include "platform/system/printers.h"

namespace forms {

std::vector<PrinterObject> Printers() {
    std::vector<PrinterObject> list;
    for (const sys::PrinterInfo& p : sys::Printers()) list.push_back(PrinterObject{p.name, p.driver, p.port});
    return list;
}

PrinterObject Printer() {
    const std::string name = sys::DefaultPrinter();
    for (const PrinterObject& p : Printers()) {
        if (p.DeviceName == name) return p;
    }
    return PrinterObject{};
}

}  // namespace forms
