// The recent data sources shown in a list box.
#include "engine/MRU_Routines.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/controls.h"

namespace kelto {

void MRUFillList(forms::ListBox& list) {
    list.Clear();
    for (char c : MRUOrder()) {
        const std::string letter(1, c);
        const std::string value = MRUSlotValue(letter);
        const auto tab = value.find('\t');
        const std::string source = value.substr(0, tab);
        const std::string rest = tab == std::string::npos ? "" : value.substr(tab + 1);
        // A file that is gone is not offered; its slot stays stored.
        if (source.find('\\') != std::string::npos && !FileExists(source, false)) continue;
        MRUAddListItem(letter, source, rest, list);
    }
    if (list.ListCount() >= 1) list.SetListIndex(0);
}

void MRUAddListItem(const std::string& letter, const std::string& path, const std::string& rest,
                    forms::ListBox& list) {
    if (path.empty()) return;
    std::string folder, file;
    SplitPath(path, folder, file);
    list.AddItem(file + "\t" + letter + "\t" + folder + "\t" + rest);
}

}  // namespace kelto
