// The address-data walks of walks/ replayed as keltowiz replays them (tests/app/walk_support):
// an installed machine with the word processor, and the files people bring laid out in
// C:\Data first: comma and tab files, the wizard's own lists, Word documents with a table (one
// with two lines in its cells) and an encrypted one, an Access database (a fake one of the
// Access layer) and a protected one, a spreadsheet and a dBase file. The recent list holds the
// address list list.rtf.
#pragma once
#include <string>
#include <vector>

#include "tests/app/walk_support.h"

namespace datawalks {

inline const std::string kData = "C:\\Data\\";

using Rows = std::vector<std::vector<std::string>>;

// The records (field names first) of each source the walks read.
inline const Rows kCommaRows = {
    {"Name", "Home Town"}, {"Annika", "Oslo"}, {"Bertil", "Roma"}, {"Camilla", "Pisa"}};
inline const Rows kTabRows = {{"Name", "Town"}, {"Dagny", "Bergen"}, {"Einar", "Tromso"}};
inline const Rows kRecentRows = {
    {"Name", "Town"}, {"Fredrik", "Lund"}, {"Gudrun", "Umea"}, {"Hakon", "Kiruna"}};
inline const Rows kTableRows = {{"Name", "Town"}, {"Ingrid", "Malmo"}, {"Jonas", "Visby"}};
// The recent list after the walk recent_list.txt: the second town edited, a record added.
inline const Rows kEditedRecentRows = {
    kRecentRows[0], kRecentRows[1], {"Gudrun", "Lulea"}, kRecentRows[3], {"Ivar", "Gavle"}};
// The first name, last name and city typed into a new list.
inline const Rows kNewListRows = {{"First Name", "Last Name", "City"},
                                  {"Maja", "Nordin", "Vaxjo"},
                                  {"Olle", "Persson", "Kalmar"},
                                  {"Rut", "Sandberg", "Ystad"}};
inline const Rows kAccessRows = {{"Name", "Town"}, {"Karin", "Falun"}, {"Lars", "Mora"}};
// A Word document's table whose address cells hold two lines: a line break (11) parts the
// first, a paragraph mark the second; the header cell "Home Address" ends in an empty paragraph.
inline const Rows kLineRows = {{"Name", "Home\vAddress\r"},
                               {"Ann", "6649 N Blue Gum St\vNew Orleans, LA 70116"},
                               {"Bob", "12 Main St\rAkron, OH 44308"}};

class DataWalkTest : public walktest::WalkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The records of the address list at path as it is on the machine, field names first.
    static Rows ListRecords(const std::string& path);
    // The label document the run left in the documents folder (RTF), besides the new address
    // list of that name; fails when not one.
    std::string MergedDocument(const std::string& listName = "");
    // Host path of that document.
    std::string MergedDocumentPath(const std::string& listName = "");
};

}  // namespace datawalks
