/*
 * Finds, makes and moves each user's data folder at start-up, and reads and writes the scratch
 * files kept in it. SetUpUserProfile either moves a ready profile through MoveDataToUserFolder or
 * runs the first-run steps. Those steps share gUserDataFolder: FindUserTemplatesFolder sets it,
 * EnsureDataFolder appends the wizard's subfolder, and CopyUserTemplate, SaveDataPath and
 * RecordUserDataPath read it, so they must run in that order. ReadDataFile and WriteDataFile
 * instead use the folder recorded in "DataPath".
 */
#include "engine/UserProfile.h"

#include <vector>

#include "engine/Registry.h"
#include "engine/WordLink.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"
#include "platform/system/drives.h"
#include "platform/system/process.h"
#include "platform/system/profile.h"

namespace kelto {

std::string gUserDataFolder;

namespace {

const std::string kOfficeGeneralKey = "Software\\Microsoft\\Office\\9.0\\Common\\General";
const std::string kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

std::string ProgramFolder() { return WithSlash(sys::AppPath()); }

// The folder's place as the machine resolves it, for comparing two spellings of one folder.
std::string ResolvedFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    try {
        return sys::ResolvePath(sys::FullPath(path));
    } catch (const rt::RtError&) {
        // When the path cannot be resolved, the trimmed spelling is compared as it is.
        return path;
    }
}

bool SameFolder(const std::string& a, const std::string& b) {
    return rt::EqualNoCase(ResolvedFolder(a), ResolvedFolder(b));
}

// The wizard's own files in folder: the template copy, the scratch files and "*.wiz".
std::vector<std::string> OwnFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    const std::string templateName = UserTemplateName();
    if (!templateName.empty()) names.push_back(templateName);
    for (const char* scratch : kScratchFiles) names.emplace_back(scratch);
    // A failing directory listing only leaves the *.wiz files out.
    try {
        for (std::string found = rt::Dir(folder + "*.wiz"); !found.empty(); found = rt::Dir())
            names.push_back(found);
    } catch (const rt::RtError&) {
    }
    // Every name so far is a candidate; only those that exist in folder are returned, in the same
    // order.
    std::vector<std::string> present;
    for (const std::string& name : names) {
        if (FileExists(folder + name, false)) present.push_back(name);
    }
    return present;
}

}  // namespace

std::string UserTemplateName() {
    std::string name = ReadRootSetting("FileNewTemplate");
    if (!name.empty()) return name;
    const std::string templatePath = ReadRootSetting("Template");
    // rfind gives npos when there is no backslash, and npos + 1 wraps to 0, so the whole text is
    // the name; C:\T\Labels.dot gives Labels.dot and an empty "Template" gives "".
    return templatePath.substr(templatePath.rfind('\\') + 1);
}

void SetUpUserProfile() {
    gUserDataFolder.clear();
    if (UserProfileReady()) {
        MoveDataToUserFolder();
        return;
    }
    WordCalls().dispStartWord();
    ImportRegistryDefaults();
    // Each step from here reads gUserDataFolder as the step before it left it.
    FindUserTemplatesFolder();
    EnsureDataFolder();
    CopyUserTemplate();
    SaveDataPath();
    RecordUserDataPath();
}

bool UserProfileReady() {
    const std::string dataPath = ReadRootSetting("DataPath");
    if (dataPath.empty() || dataPath.back() != '\\') return false;
    const std::string folder = dataPath.substr(0, dataPath.size() - 1);
    const auto cut = folder.rfind('\\');
    if (cut == std::string::npos) return false;
    bool found = false;
    SubfolderExists(folder.substr(0, cut + 1), found, folder.substr(cut + 1));
    if (!found) return false;
    const std::string templateName = UserTemplateName();
    return !templateName.empty() && FileExists(dataPath + templateName, false);
}

void MoveDataToUserFolder() {
    const std::string oldPath = ReadRootSetting("DataPath");
    // Cleared so that an empty gUserDataFolder after the search means no templates folder was
    // found.
    gUserDataFolder.clear();
    FindUserTemplatesFolder();
    // Without a templates folder the recorded one stays.
    if (gUserDataFolder.empty()) return;
    const std::string newPath = WithSlash(gUserDataFolder) + "Kelto\\";
    // Nothing moves when no folder is recorded or when the new folder is the recorded one.
    if (oldPath.empty() || SameFolder(oldPath, newPath)) return;
    EnsureDataFolder();
    // If the new folder could not be made, the recorded folder stays in use.
    if (!sys::ProgramFolderExists(gUserDataFolder)) {
        gUserDataFolder = oldPath;
        return;
    }
    for (const std::string& name : OwnFilesIn(oldPath)) {
        try {
            rt::FileCopy(oldPath + name, gUserDataFolder + name);
        } catch (const rt::RtError&) {
            continue;  // not copied: it stays where it is
        }
        try {
            // The original is deleted only after its copy succeeded; a failed delete leaves the
            // file in both places.
            rt::Kill(oldPath + name);
        } catch (const rt::RtError&) {
        }
    }
    try {
        rt::RmDir(oldPath);  // fails while anything is left in it
    } catch (const rt::RtError&) {
    }
    // The new folder is recorded only after the files have moved.
    SaveDataPath();
    RecordUserDataPath();
}

void ImportRegistryDefaults() {
    const std::string file = ProgramFolder() + "KeltoWiz.reg";
    if (!FileExists(file, true)) ShutDownWizard();
    try {
        // The short form keeps spaces out of the command line; regedit runs hidden and silent, and
        // a failure to start it is ignored.
        sys::StartProcess("regedit.exe /s " + GetShortPath(file), sys::vbHide);
    } catch (const rt::RtError&) {
    }
}

void FindUserTemplatesFolder() {
    gUserDataFolder = RegGetString(HKEY_CURRENT_USER, kOfficeGeneralKey, "UserTemplates");
    if (!gUserDataFolder.empty()) return;
    const std::string appData = RegGetString(HKEY_CURRENT_USER, kShellFoldersKey, "AppData");
    if (appData.empty()) return;  // no templates folder is known
    // Reached only when "UserTemplates" is empty.
    gUserDataFolder =
        appData + "\\Microsoft\\" + RegGetString(HKEY_CURRENT_USER, kOfficeGeneralKey, "Templates");
}

void EnsureDataFolder() {
    gUserDataFolder = WithSlash(gUserDataFolder);
    bool found = false;
    SubfolderExists(gUserDataFolder, found, "Kelto");
    if (!found) {
        try {
            rt::MkDir(gUserDataFolder + "Kelto");
        } catch (const rt::RtError&) {
        }
    }
    // Appended even if MkDir failed; MoveDataToUserFolder checks afterwards that the folder
    // exists.
    gUserDataFolder += "Kelto\\";
}

void CopyUserTemplate() {
    const std::string source = ReadRootSetting("Template");
    const std::string name = UserTemplateName();
    if (source.empty() || name.empty()) return;
    try {
        rt::FileCopy(source, gUserDataFolder + name);
    } catch (const rt::RtError&) {
    }
}

void SaveDataPath() { RegSetString(HKEY_CURRENT_USER, SettingsKey + "DataPath", "", gUserDataFolder); }

void RecordUserDataPath() {
    std::string key = NetworkUserName();
    if (key.empty()) key = "Default";
    const std::string value =
        gUserDataFolder.substr(0, gUserDataFolder.empty() ? 0 : gUserDataFolder.size() - 1);
    sys::WritePrivateProfileString("Users", key, value, ProgramFolder() + "ver.dat");
}

void SubfolderExists(const std::string& parent, bool& found, const std::string& name) {
    found = false;
    try {
        for (std::string entry = rt::Dir(parent + "*.*", rt::vbDirectory); !entry.empty();
             entry = rt::Dir()) {
            if (entry == "." || entry == "..") continue;
            // Only directories count, and == makes the name match case-sensitive.
            if ((rt::GetAttr(parent + entry) & rt::vbDirectory) != 0 && entry == name) {
                found = true;
                return;
            }
        }
    } catch (const rt::RtError&) {
    }
}

std::string NetworkUserName() { return sys::NetworkUserName(); }

std::string GetShortPath(const std::string& path) {
    std::string shortPath = sys::GetShortPathName(path);
    return shortPath.empty() ? path : shortPath;
}

std::string ReadDataFile(const std::string& name) {
    const std::string dataPath = ReadRootSetting("DataPath");
    // Scratch files follow the recorded "DataPath", not gUserDataFolder.
    if (dataPath.empty()) return "";
    const std::string path = dataPath + name;
    if (!FileExists(path, false)) return "";
    try {
        return rt::ReadAllBytes(path);
    } catch (const rt::RtError&) {
        return "";
    }
}

bool WriteDataFile(const std::string& name, const std::string& text) {
    const std::string dataPath = ReadRootSetting("DataPath");
    if (dataPath.empty()) return false;
    const std::string path = dataPath + name;
    try {
        // An empty text with no file on disk still returns true.
        if (!text.empty()) {
            rt::WriteAllBytes(path, text);  // the old file goes only once the new one is whole
        } else if (FileExists(path, false)) {
            rt::Kill(path);
        }
    } catch (const rt::RtError&) {
        return false;
    }
    return true;
}

void ClearSavedLabelData() {
    for (const char* scratch : kScratchFiles) WriteDataFile(scratch, "");
    // Empty texts delete these settings through RegSetString.
    for (const char* setting : {"Single VertCtr RA", "Single VertCtr To", "Mult VertCtr RA",
                                "Mult VertCtr To", "Mult VertCtr Index"})
        WriteProgramSetting(setting, "");
}

void ResetUserProfileState() { gUserDataFolder.clear(); }

}  // namespace kelto
