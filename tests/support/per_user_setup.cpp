#include "tests/support/per_user_setup.h"

#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/WordLink.h"
#include "platform/system/app.h"
#include "platform/system/regstore.h"
#include "tests/support/test_machine.h"

namespace testsupport {
namespace {

const std::string kOfficeGeneralKey = "Software\\Microsoft\\Office\\9.0\\Common\\General";
const std::string kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace

std::string RunPerUserSetup(const MachineUser& user) {
    sys::RegDeleteKey(sys::HKEY_CURRENT_USER, "Software");
    sys::SetNetworkUserName(user.networkName);
    sys::RegSetText(sys::HKEY_CURRENT_USER, kOfficeGeneralKey, "UserTemplates", user.userTemplates);
    sys::RegSetText(sys::HKEY_CURRENT_USER, kOfficeGeneralKey, "Templates", user.templates);
    sys::RegSetText(sys::HKEY_CURRENT_USER, kShellFoldersKey, "AppData", user.appData);
    if (!user.fileNewTemplate.empty())
        kelto::RegSetString(kelto::HKEY_CURRENT_USER, kelto::SettingsKey + "FileNewTemplate", "",
                            user.fileNewTemplate);
    const std::string templatesFolder =
        !user.userTemplates.empty() ? user.userTemplates : user.appData + "\\Microsoft\\" + user.templates;
    WriteMachineFile(templatesFolder + "\\Normal.dot", "the word processor's normal template");

    kelto::WordCalls().dispStartWord = [] { return true; };
    kelto::SetUpUserProfile();
    kelto::ResetWordLinkState();
    kelto::ResetUserProfileState();
    return kelto::ReadRootSetting("DataPath");
}

}  // namespace testsupport
