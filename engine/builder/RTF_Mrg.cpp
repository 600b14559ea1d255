#include "engine/builder/RTF_Mrg.h"

#include <algorithm>

#include "data/RTF_Data.h"
#include "data/TextDB.h"
#include "engine/builder/RTF.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace kelto {

int gMrgFile = 0;
std::vector<FieldPair> gMrgFields;
bool gMrgReady = false;
std::vector<int> gMrgColumnMap;
std::string gMrgOutPath;
int gMrgOutFile = 0;

namespace {

// The merge-field markers as the label RTF holds them, kept for markers left unfilled.
std::string gOpenMarker = "\\'ab";
std::string gCloseMarker = "\\'bb";

// The markers as the editor's RTF holds them: "<" and ">" as they stand when those are the
// merge-field delimiters (double-byte code pages), otherwise the chevrons as escapes.
void ChooseMarkers() {
    if (gFieldOpen == "<") {
        gOpenMarker = gFieldOpen;
        gCloseMarker = gFieldClose;
    } else {
        gOpenMarker = "\\'ab";
        gCloseMarker = "\\'bb";
    }
}

bool MarkerAt(const std::string& text, std::size_t k, const std::string& marker) {
    return text.size() - k >= marker.size() &&
           rt::EqualNoCase(std::string_view(text).substr(k, marker.size()), marker);
}

// An escaped backslash or brace at k ("\\", "\{", "\}"): two characters of text.
bool EscapedPairAt(const std::string& text, std::size_t k) {
    return text[k] == '\\' && k + 1 < text.size() &&
           (text[k + 1] == '\\' || text[k + 1] == '{' || text[k + 1] == '}');
}

// The field number (from 1) whose header name is key; 0 when none.
int FindColumn(const std::string& key) {
    if (key.empty()) return 0;
    for (std::size_t j = 0; j < gMrgFields.size(); ++j) {
        if (gMrgFields[j].Name == key) return static_cast<int>(j) + 1;
    }
    return 0;
}

}  // namespace

int RTF_MrgOpen(const std::string& sDataFile) {
    RTF_MrgClose();  // whatever an earlier build left
    RTF_MrgDeleteOutput();
    gMrgFile = tdbFileOpen(sDataFile);
    if (gMrgFile == 0) return 0;
    if (tdbDetectFormat(gMrgFile, gMrgFields) == 0) {
        tdbFileClose(gMrgFile);
        return 0;
    }
    gMrgReady = true;
    if (RTF_MrgOpenOutput() == 0) {
        tdbFileClose(gMrgFile);
        gMrgReady = false;
        return 0;
    }
    return gMrgFile;
}

int RTF_MrgHandle() {
    // A data file closed behind the merge's back ends it as well.
    if (gMrgFile != 0 && !rt::FileIsOpen(gMrgFile)) gMrgFile = 0;
    return gMrgFile;
}

int RTF_MrgOpenOutput() {
    gMrgOutPath = rtfTempFileName();
    if (gMrgOutPath.empty()) {
        ShowError(75, "RTF_MrgOpenOutput", false);
        return 0;
    }
    try {
        gMrgOutFile = rt::FreeFile();
        rt::FileOpen(gMrgOutFile, gMrgOutPath, rt::OpenMode::Output);
    } catch (const rt::RtError& e) {
        gMrgOutFile = 0;
        ShowError(e.number, "RTF_MrgOpenOutput sFile$=" + gMrgOutPath, false);
        RTF_MrgDeleteOutput();
        return 0;
    }
    return gMrgOutFile;
}

std::string RTF_MrgOutputPath() { return gMrgOutPath; }

std::string RTF_TextCvtToMrgBlock(const std::string& sRTF, int bPostnet) {
    ChooseMarkers();
    const std::string& open = gOpenMarker;
    const std::string& close = gCloseMarker;

    std::string text;
    if (bPostnet != 0) {
        // Word's BARCODE field with the street and ZIP placeholders in its instruction.
        std::string stored = ReadProgramSetting("Postnet Fields");
        std::string street = CutToken(stored, std::string(1, '\0'));
        text = "\\f0\\fs24\\cgrid {\\field{\\*\\fldinst { BARCODE \"}";
        text += "{" + open + rtfEscapeText(street, "") + close + "\\par }";
        text += "{" + open + rtfEscapeText(stored, "") + close + "\\par ";
        text += "\"\\\\u  }}{\\fldrslt }}\\par ";
    }
    text += sRTF;

    std::string block;
    block.reserve(text.size());
    gMrgColumnMap.clear();
    const std::size_t n = text.size();
    std::size_t k = 0;
    while (k < n) {
        if (text[k] == '\1') {
            ++k;  // never part of an RTF text
            continue;
        }
        if (MarkerAt(text, k, open)) {
            std::size_t nameStart = k + open.size();
            std::size_t j = nameStart;
            bool closed = false;
            while (j < n && text[j] != '\0' && !MarkerAt(text, j, open)) {
                if (MarkerAt(text, j, close)) {
                    closed = true;
                    break;
                }
                j += EscapedPairAt(text, j) ? 2 : 1;
            }
            if (closed && j > nameStart) {
                std::string name = text.substr(nameStart, j - nameStart);
                name.erase(std::remove(name.begin(), name.end(), '\1'), name.end());
                std::string key = name.find('\\') != std::string::npos ? RTF_MrgDecodeName(name) : name;
                int column = FindColumn(key);
                if (column != 0) {
                    block += '\0';
                    block += name;
                    block += '\1';
                    gMrgColumnMap.push_back(column);
                    k = j + close.size();
                    continue;
                }
            }
            // No header field of that name (or no closing marker): the marker stays text.
            block.append(text, k, open.size());
            k += open.size();
            continue;
        }
        if (EscapedPairAt(text, k)) {
            block.append(text, k, 2);
            k += 2;
            continue;
        }
        block += text[k++];
    }
    if (gDebug) RTF_DebugToClipboard(block, "End of RTF_TextCvtToMrgBlock");
    return block;
}

int RTF_MrgReadNext() {
    if (RTF_MrgHandle() == 0) {
        gMrgReady = false;
        return 0;
    }
    int r = tdbReadRecord(gMrgFile, gMrgFields);
    gMrgReady = r > 0;
    return r;
}

std::string RTF_MrgEscapeValue(const std::string& value) { return rtfEscapeText(value, "\\line "); }

std::string RTF_MrgSubstitute(const std::string& sBlock) {
    if (!gMrgReady) return "";
    std::string out;
    out.reserve(sBlock.size() + 64);
    std::size_t placeholder = 0;
    std::size_t k = 0;
    const std::size_t n = sBlock.size();
    while (k < n) {
        std::size_t at = sBlock.find_first_of(std::string_view("\0\1", 2), k);
        if (at == std::string::npos) {
            out.append(sBlock, k, std::string::npos);
            break;
        }
        out.append(sBlock, k, at - k);
        if (sBlock[at] == '\1') {
            k = at + 1;  // a stray closing character is dropped
            continue;
        }
        std::size_t end = sBlock.find_first_of(std::string_view("\0\1", 2), at + 1);
        if (end == std::string::npos || sBlock[end] != '\1') {
            out += '\0';  // the end of a text of the list
            k = at + 1;
            continue;
        }
        int column = placeholder < gMrgColumnMap.size() ? gMrgColumnMap[placeholder] : 0;
        ++placeholder;
        if (column > 0 && static_cast<std::size_t>(column) <= gMrgFields.size()) {
            out += RTF_MrgEscapeValue(gMrgFields[static_cast<std::size_t>(column) - 1].Value);
        } else {
            out += gOpenMarker;
            out.append(sBlock, at + 1, end - at - 1);
            out += gCloseMarker;
        }
        k = end + 1;
    }
    return out;
}

void RTF_MrgWrite(const std::string& sText) {
    if (gMrgOutFile == 0) return;
    try {
        rt::PrintLine(gMrgOutFile, sText);
    } catch (const rt::RtError& e) {
        // A sheet that cannot be written leaves a broken document: the run ends, and the
        // output file goes with it.
        int file = gMrgOutFile;
        gMrgOutFile = 0;
        try {
            rt::FileClose(file);
        } catch (const rt::RtError&) {
        }
        RTF_MrgDeleteOutput();
        ShowError(e.number, "RTF_MrgWrite", true);
    }
}

void RTF_MrgCloseOutput() {
    if (gMrgOutFile != 0) {
        try {
            rt::FileClose(gMrgOutFile);
        } catch (const rt::RtError&) {
        }
    }
    gMrgOutFile = 0;
}

bool RTF_MrgEndOfData() {
    if (RTF_MrgHandle() == 0) return true;
    try {
        std::int64_t position = rt::Seek(gMrgFile);
        std::int64_t length = rt::Lof(gMrgFile);
        if (position > length) return true;
        // Only line ends left: there is no record to come.
        bool onlyLineEnds = true;
        std::int64_t at = position;
        while (onlyLineEnds && at <= length) {
            auto count = static_cast<std::size_t>(std::min<std::int64_t>(length - at + 1, 4096));
            std::string rest = rt::InputBytes(gMrgFile, count);
            at += static_cast<std::int64_t>(count);
            onlyLineEnds = rest.find_first_not_of("\r\n") == std::string::npos;
        }
        rt::SeekTo(gMrgFile, position);
        return onlyLineEnds;
    } catch (const rt::RtError&) {
        return true;
    }
}

std::string RTF_MrgDecodeName(const std::string& sName) { return rtfDecodeEscapes(sName); }

void RTF_MrgClose() {
    tdbFileClose(gMrgFile);
    RTF_MrgCloseOutput();
    gMrgReady = false;
}

void RTF_MrgDeleteOutput() {
    if (gMrgOutPath.empty()) return;
    RTF_MrgCloseOutput();
    rtfTempFileDelete(gMrgOutPath);
    gMrgOutPath.clear();
}

void ResetRtfMrgState() {
    RTF_MrgClose();
    RTF_MrgDeleteOutput();
    gMrgFields.clear();
    gMrgColumnMap.clear();
    gOpenMarker = "\\'ab";
    gCloseMarker = "\\'bb";
}

}  // namespace kelto
