// Each user's data folder: the wizard's folder inside the user's templates folder, holding the
// user's copy of the master template and the scratch files in which the label pages keep their
// texts between runs. The per-user setup finds or makes it at every start, records it in the
// root setting "DataPath" and in the program folder's "ver.dat" (section "Users", one entry per
// network user, "Default" when there is none; value the folder without its trailing "\"), and
// moves the wizard's own files along when the templates folder has changed.
//
// Scratch files are whole files of raw bytes in "DataPath"; an absent file reads as empty.
#pragma once
#include <string>

namespace kelto {

// The data folder that the setup finds or makes (trailing "\"); empty at the start of a run.
extern std::string gUserDataFolder;

// The scratch files of the label pages.
constexpr const char* kScratchFiles[] = {"KeltoWz1.DAT", "KeltoWz2.DAT", "KeltoWz3.DAT", "KeltoWz4.DAT",
                                         "KeltoWz5.DAT"};

// Ready: moves the data folder when the templates folder changed. Not ready (first run, lost
// folder or template copy): starts the word processor, imports the registry defaults script,
// makes the data folder, copies the template and records the folder.
void SetUpUserProfile();

// "DataPath" names a folder that exists (its last name matching exactly, case included) and
// holds the template copy.
bool UserProfileReady();

// The file name of the user's template copy: "FileNewTemplate", or the file name part of
// "Template" when that is empty.
std::string UserTemplateName();

// Steps of the setup.
// Moves the data folder to the templates folder the word processor now reports. Nothing
// happens when that folder cannot be found or is the recorded one as the machine resolves
// paths (letter case and spelling aside). Only the wizard's own files move (the template copy,
// the scratch files, "*.wiz"); a file whose copy failed is kept where it was, and the old
// folder goes only when nothing is left in it.
void MoveDataToUserFolder();
// Imports program folder & "KeltoWiz.reg"; a missing script is reported and ends the run.
void ImportRegistryDefaults();
// gUserDataFolder := the user's templates folder ("UserTemplates", else AppData & "\Microsoft\"
// & "Templates"), as the registry has it.
void FindUserTemplatesFolder();
// Appends "\" and the folder "Kelto" (made when missing) to gUserDataFolder.
void EnsureDataFolder();
// Copies "Template" to gUserDataFolder & UserTemplateName(); failures are ignored.
void CopyUserTemplate();
// "DataPath" := gUserDataFolder.
void SaveDataPath();
// Writes the user's entry into "ver.dat"; failures are ignored.
void RecordUserDataPath();

// found := parent (with a trailing "\") holds a folder named exactly name.
void SubfolderExists(const std::string& parent, bool& found, const std::string& name);
std::string NetworkUserName();
// The short form of an existing path; the path unchanged when the system gives none.
std::string GetShortPath(const std::string& path);

// The scratch file's bytes; "" when "DataPath" is empty or the file is missing or unreadable.
std::string ReadDataFile(const std::string& name);
// Replaces the scratch file whole with text; an empty text deletes it. False when "DataPath"
// is empty or the file could not be written or deleted (the old file then stays as it was).
bool WriteDataFile(const std::string& name, const std::string& text);
// Empties the five scratch files and the saved vertical centrings of the label pages.
void ClearSavedLabelData();

void ResetUserProfileState();

}  // namespace kelto
