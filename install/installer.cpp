#include "install/installer.h"

#include <filesystem>
#include <system_error>

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "platform/system/printers.h"
#include "platform/system/regstore.h"

namespace inst {
namespace {

constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\KeltoWiz.exe";
constexpr const char* kWordInstallRootKey = "Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot";
constexpr const char* kOdbcDriversKey = "Software\\ODBC\\ODBCINST.INI\\ODBC Drivers";
constexpr const char* kOfficeGeneralKey = "Software\\Microsoft\\Office\\9.0\\Common\\General";
constexpr const char* kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kInternationalKey = "Control Panel\\International";

constexpr const char* kPrinterName = "Laser Printer";
constexpr const char* kPrinterDriver = "Generic Laser";
constexpr const char* kPrinterPort = "LPT1:";

// Closes the machine on every way out of the installer.
struct MachineSession {
    explicit MachineSession(const std::string& hostPrefix) { sys::MachineOpen(hostPrefix); }
    ~MachineSession() { sys::MachineClose(); }
    MachineSession(const MachineSession&) = delete;
    MachineSession& operator=(const MachineSession&) = delete;
};

struct InstallFailure {
    std::string reason;
};

std::string TextValue(sys::HKEY root, const std::string& key, const std::string& name) {
    const auto v = sys::RegQueryValue(root, key, name);
    if (!v || (v->type != sys::REG_SZ && v->type != sys::REG_EXPAND_SZ)) return "";
    return v->data.substr(0, v->data.find('\0'));
}

void SetText(sys::HKEY root, const std::string& key, const std::string& name, const std::string& text) {
    if (!sys::RegSetText(root, key, name, text)) {
        throw InstallFailure{"cannot write the registry value \"" + name + "\" of " + key};
    }
}

// Sets a value of the user's only when the user has none yet; true when it was set.
bool SetTextIfAbsent(sys::HKEY root, const std::string& key, const std::string& name,
                     const std::string& text) {
    if (!TextValue(root, key, name).empty()) return false;
    SetText(root, key, name, text);
    return true;
}

std::string HostFolder(const std::string& programFolder) {
    const std::string host = sys::ResolvePath(programFolder);
    std::error_code ec;
    std::filesystem::create_directories(host, ec);
    if (!std::filesystem::is_directory(host, ec)) {
        throw InstallFailure{"cannot make the folder " + rt::ToUtf8(programFolder)};
    }
    return host;
}

void CopyInstalledFiles(const std::vector<std::pair<InstalledFile, std::string>>& files,
                        std::vector<std::string>& report) {
    for (const auto& [file, bytes] : files) {
        const std::filesystem::path target = std::filesystem::path(HostFolder(file.folder)) / file.name;
        if (!sys::ReplaceHostFile(target.string(), bytes)) {
            throw InstallFailure{"cannot write " + target.string()};
        }
        report.push_back(std::string("installed ") + file.folder + file.name);
    }
}

void RecordMachineKeys(std::vector<std::string>& report) {
    SetText(sys::HKEY_LOCAL_MACHINE, kAppPathsKey, "", kProgramExe);
    SetText(sys::HKEY_LOCAL_MACHINE, kAppPathsKey, "Path", kProgramFolder);

    const std::filesystem::path winword = std::filesystem::path(HostFolder(kWordFolder)) / "WINWORD.EXE";
    std::error_code ec;
    if (!std::filesystem::exists(winword, ec) && !sys::ReplaceHostFile(winword.string(), "")) {
        throw InstallFailure{"cannot write " + winword.string()};
    }
    SetText(sys::HKEY_LOCAL_MACHINE, kWordInstallRootKey, "Path", kWordFolder);

    SetText(sys::HKEY_LOCAL_MACHINE, kOdbcDriversKey, "Microsoft Text Driver (*.txt; *.csv)", "Installed");
    SetText(sys::HKEY_LOCAL_MACHINE, kOdbcDriversKey, "Microsoft Access Driver (*.mdb)", "Installed");
    report.push_back("recorded the program, the word processor and the ODBC drivers");

    if (sys::Printers().empty()) {
        if (!sys::AddPrinter(kPrinterName, kPrinterDriver, kPrinterPort, true)) {
            throw InstallFailure{"cannot record the printer"};
        }
        report.push_back(std::string("recorded the printer ") + kPrinterName);
    }
}

void RecordUserKeys(std::vector<std::string>& report) {
    SetTextIfAbsent(sys::HKEY_CURRENT_USER, kShellFoldersKey, "AppData", "C:\\Windows\\Application Data");
    SetTextIfAbsent(sys::HKEY_CURRENT_USER, kOfficeGeneralKey, "UserTemplates", kUserTemplatesFolder);
    SetTextIfAbsent(sys::HKEY_CURRENT_USER, kInternationalKey, "Locale", "00000409");
    // The templates folder the user's settings name, which may be one the user chose.
    const std::string templates = TextValue(sys::HKEY_CURRENT_USER, kOfficeGeneralKey, "UserTemplates");
    try {
        HostFolder(templates);
        report.push_back("user templates folder " + rt::ToUtf8(templates));
    } catch (const rt::RtError&) {
        report.push_back("note: the user templates folder " + rt::ToUtf8(templates) + " cannot be made");
    } catch (const InstallFailure&) {
        report.push_back("note: the user templates folder " + rt::ToUtf8(templates) + " cannot be made");
    }
}

}  // namespace

const std::vector<InstalledFile>& InstalledFiles() {
    static const std::vector<InstalledFile> files = {
        {"KtW32ENG.DLL", kProgramFolder},  // language library
        {"KeltoWiz.reg", kProgramFolder},  // registry defaults script
        {"Kelto.dot", kProgramFolder},     // master template
        {"SADUSENG.doc", kProgramFolder},  // blank address list, US address layout
        {"SLNENG.doc", kProgramFolder},    // blank list of names
        {"KTUSENG.DAT", kProgramFolder},   // product data file, US letter products
        {"KTA4ENG.DAT", kProgramFolder},   // product data file, A4 products
    };
    return files;
}

bool InstallMachine(const std::string& hostPrefix, const std::string& dataFolder,
                    std::vector<std::string>& report) {
    // Every installed file is read before the machine is touched.
    std::vector<std::pair<InstalledFile, std::string>> files;
    for (const InstalledFile& file : InstalledFiles()) {
        const std::string source = (std::filesystem::path(dataFolder) / file.name).string();
        auto bytes = sys::ReadHostBytes(source);
        if (!bytes) {
            report.push_back("cannot read the installed file " + source);
            return false;
        }
        files.emplace_back(file, std::move(*bytes));
    }
    try {
        MachineSession machine(hostPrefix);
        report.push_back("machine " + hostPrefix);
        CopyInstalledFiles(files, report);
        RecordMachineKeys(report);
        RecordUserKeys(report);
    } catch (const InstallFailure& failure) {
        report.push_back(failure.reason);
        return false;
    } catch (const rt::RtError& e) {
        report.push_back(std::string("the machine cannot be laid out: ") + e.what());
        return false;
    }
    return true;
}

}  // namespace inst
