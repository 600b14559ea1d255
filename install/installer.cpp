#include "install/installer.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/codelib.h"
#include "platform/system/drives.h"
#include "platform/system/fileapi.h"
#include "platform/system/machine.h"
#include "platform/system/printers.h"
#include "platform/system/regstore.h"

namespace inst {
namespace {

constexpr const char* kWordInstallRootKey = "Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot";
constexpr const char* kOdbcDriversKey = "Software\\ODBC\\ODBCINST.INI\\ODBC Drivers";
constexpr const char* kOfficeGeneralKey = "Software\\Microsoft\\Office\\9.0\\Common\\General";
constexpr const char* kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kInternationalKey = "Control Panel\\International";
constexpr const char* kAddressBookConverterKey =
    "Software\\Microsoft\\Office\\9.0\\Word\\Text Converters\\Import\\MSPAB";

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

void RecordUserKeys(const HostLocale& host, std::vector<std::string>& report) {
    SetTextIfAbsent(sys::HKEY_CURRENT_USER, kShellFoldersKey, "AppData", "C:\\Windows\\Application Data");
    SetTextIfAbsent(sys::HKEY_CURRENT_USER, kOfficeGeneralKey, "UserTemplates", kUserTemplatesFolder);
    for (const auto& [name, text] : RegionalSettings(host)) {
        SetTextIfAbsent(sys::HKEY_CURRENT_USER, kInternationalKey, name, text);
    }
    // The word processor's address book ("pab"): its import converter, so the wizard offers it.
    SetTextIfAbsent(sys::HKEY_CURRENT_USER, kAddressBookConverterKey, "Extensions", "pab");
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

// The removal hook's two exports, each with three 32-bit arguments and a 32-bit result.
using HookExport = std::int32_t(std::int32_t, std::int32_t, std::int32_t);

void RunRemovalHook(std::vector<std::string>& report) {
    const std::string hook = std::string(kProgramFolder) + kRemovalHook;
    const sys::HMODULE library = sys::LoadCodeLibrary(hook);
    if (!library) {
        report.push_back("note: the removal hook " + hook + " cannot be loaded: " + sys::CodeLibraryError());
        return;
    }
    sys::CodeLibraryExport<HookExport> initialize(library, "SweeperInitialize");
    sys::CodeLibraryExport<HookExport> uninitialize(library, "SweeperUnInitialize");
    for (auto* hookExport : {&initialize, &uninitialize}) {
        if (!hookExport->Bind()) {
            report.push_back("note: the removal hook " + hook + " has no export " + hookExport->name());
        }
    }
    if (initialize.Bind() && uninitialize.Bind()) {
        initialize(0, 0, 0);
        uninitialize(0, 0, 0);
        report.push_back("ran the removal hook " + hook);
    }
    sys::FreeCodeLibrary(library);
}

// Deletes each installed file still there; false when one could not be deleted.
bool RemoveInstalledFiles(std::vector<std::string>& report) {
    bool removed = true;
    for (const InstalledFile& file : InstalledFiles()) {
        const std::string path = std::string(file.folder) + file.name;
        if (!sys::ProgramFileExists(path)) continue;
        if (sys::DeleteFile(path)) {
            report.push_back("removed " + path);
        } else {
            report.push_back("cannot remove " + path);
            removed = false;
        }
    }
    return removed;
}

bool RemoveAppPathsEntry(std::vector<std::string>& report) {
    if (!sys::RegKeyExists(sys::HKEY_LOCAL_MACHINE, kAppPathsKey)) return true;
    if (!sys::RegDeleteKey(sys::HKEY_LOCAL_MACHINE, kAppPathsKey)) {
        report.push_back(std::string("cannot remove the registry key ") + kAppPathsKey);
        return false;
    }
    report.push_back(std::string("removed the registry key ") + kAppPathsKey);
    return true;
}

void RemoveProgramFolder(std::vector<std::string>& report) {
    if (!sys::ProgramFolderExists(kProgramFolder)) return;
    if (sys::RemoveDirectory(kProgramFolder)) {
        report.push_back(std::string("removed the folder ") + kProgramFolder);
    } else {
        report.push_back(std::string("kept the folder ") + kProgramFolder +
                         ": it holds files the installer did not put there");
    }
}

}  // namespace

const std::vector<InstalledFile>& InstalledFiles() {
    static const std::vector<InstalledFile> files = {
        {"KtW32ENG.DLL", kProgramFolder},  // language library
        {"KeltoWiz.reg", kProgramFolder},  // registry defaults script
        {"KeltoWiz.HLP", kProgramFolder},  // help file
        {"Kelto.dot", kProgramFolder},     // master template
        {"SADUSENG.doc", kProgramFolder},  // blank address list, US address layout
        {"SLNENG.doc", kProgramFolder},    // blank list of names
        {"KTUSENG.DAT", kProgramFolder},   // product data file, US letter products
        {"KTA4ENG.DAT", kProgramFolder},   // product data file, A4 products
        {kRemovalHook, kProgramFolder},    // removal hook
        {"KtWiz32.DLL", kProgramFolder},   // bar-code library
    };
    return files;
}

bool InstallMachine(const std::string& hostPrefix, const std::string& dataFolder,
                    std::vector<std::string>& report, const HostLocale& host) {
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
        RecordUserKeys(host, report);
    } catch (const InstallFailure& failure) {
        report.push_back(failure.reason);
        return false;
    } catch (const rt::RtError& e) {
        report.push_back(std::string("the machine cannot be laid out: ") + e.what());
        return false;
    }
    return true;
}

bool RemoveMachine(const std::string& hostPrefix, std::vector<std::string>& report) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(hostPrefix) / "drive_c", ec)) {
        report.push_back("no machine in " + hostPrefix + ": nothing to remove");
        return true;
    }
    try {
        MachineSession machine(hostPrefix);
        report.push_back("machine " + hostPrefix);
        RunRemovalHook(report);  // while the App Paths entry and "ver.dat" still name the folders
        const bool filesRemoved = RemoveInstalledFiles(report);
        const bool keyRemoved = RemoveAppPathsEntry(report);
        RemoveProgramFolder(report);
        return filesRemoved && keyRemoved;
    } catch (const rt::RtError& e) {
        report.push_back(std::string("the machine cannot be opened: ") + e.what());
        return false;
    }
}

}  // namespace inst
