#include "engine/builder/RTF_Mrg.h"

#include <algorithm>
#include <cstdint>

#include "data/RTF_Data.h"
#include "data/TextDB.h"
#include "engine/Registry.h"
#include "engine/builder/RTF.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/rtf/escape.h"
#include "platform/rtf/lines.h"
#include "platform/rtf/token.h"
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
FieldMarkers gMarkers = FieldMarkersInRtf("\xAB", "\xBB");

bool MarkerAt(const std::string& text, std::size_t k, const std::string& marker) {
    return text.size() - k >= marker.size() &&
           rt::EqualNoCase(std::string_view(text).substr(k, marker.size()), marker);
}

// An escaped backslash or brace at k ("\\", "\{", "\}"): two characters of text.
bool EscapedPairAt(const std::string& text, std::size_t k) {
    return text[k] == '\\' && k + 1 < text.size() &&
           (text[k + 1] == '\\' || text[k + 1] == '{' || text[k + 1] == '}');
}

// The field number (from 1) whose header name, as a merge field names it, is key; 0 when none.
int FindColumn(const std::string& key) {
    if (key.empty()) return 0;
    for (std::size_t j = 0; j < gMrgFields.size(); ++j) {
        const std::string& name = gMrgFields[j].Name;
        if (name == key || MergeFieldName(name) == key) return static_cast<int>(j) + 1;
    }
    return 0;
}

// A merge block cut into its pieces once, so that filling it for every label only appends:
// runs of RTF copied as they stand, the paragraph marks that end the label's lines,
// placeholders, and the Chr(0) that ends a text of the label list. A run remembers whether it
// ends in a control word without its blank, so that a value put after it that would join the
// word gets the blank first, and whether it holds text of the line, so that a line whose
// fields all came out empty is left out.
struct BlockPiece {
    enum class Kind { Rtf, LineEnd, Placeholder, TextEnd } kind = Kind::Rtf;
    std::size_t begin = 0, size = 0;  // the run or mark, or the placeholder's name, in the block
    bool endsInOpenWord = false;      // Rtf, LineEnd: ends in a control word without its blank
    bool content = false;             // Rtf: holds characters of the text, or part of a field
    std::size_t placeholder = 0;      // Placeholder: its number in the column map (from 0)
    bool inFieldCode = false;         // Placeholder: inside a field's instruction (the bar code's)
};

struct CompiledBlock {
    std::string source;
    int codePage = -1;
    std::vector<BlockPiece> pieces;
};
CompiledBlock gCompiled;

std::size_t NextMarkChar(const std::string& s, std::size_t from) {
    const char* p = s.data();
    for (std::size_t k = from; k < s.size(); ++k) {
        if (static_cast<unsigned char>(p[k]) <= 1) return k;
    }
    return std::string::npos;
}

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// The groups of the block that start with the control word name, as [open, close].
Spans GroupsOf(const std::string& block, std::string_view name, const rtf::Options& syntax) {
    Spans groups;
    for (std::size_t at = rtf::FindWord(block, name, 0, syntax); at != rtf::npos;
         at = rtf::FindWord(block, name, at + 1, syntax)) {
        const std::size_t open = block.rfind('{', at);
        const std::size_t close = open == std::string::npos ? rtf::npos : rtf::GroupEnd(block, open, syntax);
        if (close != rtf::npos) groups.emplace_back(open, close);
    }
    return groups;
}

// Whether at lies in one of the groups, braces included.
bool Within(const Spans& spans, std::size_t at) {
    return std::any_of(spans.begin(), spans.end(),
                       [at](const auto& span) { return span.first <= at && at <= span.second; });
}

void Compile(const std::string& block, int codePage) {
    gCompiled.source = block;
    gCompiled.codePage = codePage;
    gCompiled.pieces.clear();
    const rtf::Options syntax{codePage};
    // The fields of the block and their instructions.
    const Spans fields = GroupsOf(block, "field", syntax);
    const Spans fieldCodes = GroupsOf(block, "fldinst", syntax);
    auto addPiece = [&](BlockPiece::Kind kind, std::size_t begin, std::size_t end, bool content) {
        if (end <= begin) return;
        BlockPiece run;
        run.kind = kind;
        run.begin = begin;
        run.size = end - begin;
        run.endsInOpenWord = rtf::EndsInOpenWord(std::string_view(block).substr(begin, run.size), syntax);
        run.content = content;
        gCompiled.pieces.push_back(run);
    };
    // A run of RTF, cut at the paragraph marks that end lines of the label (those of a field
    // belong to the field, which as a whole is part of its line).
    auto addRun = [&](std::size_t begin, std::size_t end) {
        rtf::Tokenizer tok(std::string_view(block).substr(0, end), syntax);
        tok.Seek(begin);
        std::size_t from = begin;
        bool content = false;
        for (rtf::Token t = tok.Next(); t.kind != rtf::TokenKind::End; t = tok.Next()) {
            if (Within(fields, t.begin)) {
                content = true;
            } else if (t.IsWord("par")) {
                addPiece(BlockPiece::Kind::Rtf, from, t.begin, content);
                addPiece(BlockPiece::Kind::LineEnd, t.begin, t.end, false);
                from = t.end;
                content = false;
            } else if (rtf::StandsForText(t)) {
                content = true;
            }
        }
        addPiece(BlockPiece::Kind::Rtf, from, end, content);
    };
    std::size_t placeholder = 0;
    std::size_t k = 0;
    while (k < block.size()) {
        std::size_t at = NextMarkChar(block, k);
        if (at == std::string::npos) {
            addRun(k, block.size());
            break;
        }
        addRun(k, at);
        if (block[at] == '\1') {
            k = at + 1;  // a stray closing character is dropped
            continue;
        }
        std::size_t end = NextMarkChar(block, at + 1);
        BlockPiece piece;
        if (end == std::string::npos || block[end] != '\1') {
            piece.kind = BlockPiece::Kind::TextEnd;  // the end of a text of the list
            gCompiled.pieces.push_back(piece);
            k = at + 1;
            continue;
        }
        piece.kind = BlockPiece::Kind::Placeholder;
        piece.begin = at + 1;
        piece.size = end - at - 1;
        piece.placeholder = placeholder++;
        piece.inFieldCode = Within(fieldCodes, at);
        gCompiled.pieces.push_back(piece);
        k = end + 1;
    }
}

// Appends RTF to out, with a blank first when out ends in a control word without its blank
// and the RTF's first character would join it; openWord then tells whether out ends so.
void AppendAfterWord(std::string& out, bool& openWord, std::string_view rtfText, bool endsInOpenWord) {
    if (rtfText.empty()) return;
    if (openWord && rtf::JoinsWord(rtfText.front())) out += ' ';
    out.append(rtfText);
    openWord = endsInOpenWord;
}

// What RTF_MrgWrite was given waits here and goes to the output file in large writes.
constexpr std::size_t kMrgWriteSize = 1 << 20;
std::string gMrgOutBuffer;

// Writes what waits. A write that fails leaves a broken document: the run ends, and the
// output file goes with it.
void FlushOutput() {
    if (gMrgOutFile == 0 || gMrgOutBuffer.empty()) return;
    if (!rt::FileIsOpen(gMrgOutFile)) {
        // Closed behind the merge's back (the end of the process): nothing left to write to.
        gMrgOutFile = 0;
        gMrgOutBuffer.clear();
        return;
    }
    try {
        rt::PrintText(gMrgOutFile, gMrgOutBuffer);
        gMrgOutBuffer.clear();
    } catch (const rt::RtError& e) {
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

// With a query: the records it kept, in its order, and the next one to load.
bool gMrgQueried = false;
std::vector<std::vector<std::string>> gMrgRecords;
std::size_t gMrgNextRecord = 0;

void ForgetQueriedRecords() {
    gMrgQueried = false;
    gMrgRecords = {};
    gMrgNextRecord = 0;
}

// True when the data file holds nothing but line ends after its read position.
bool DataFileAtEnd() {
    try {
        std::int64_t position = rt::Seek(gMrgFile);
        std::int64_t length = rt::Lof(gMrgFile);
        if (position > length) return true;
        // Only line ends left: there is no record to come. The next record usually starts
        // right here, so the look ahead starts small.
        bool onlyLineEnds = true;
        std::int64_t at = position;
        std::int64_t piece = 16;
        while (onlyLineEnds && at <= length) {
            auto count = static_cast<std::size_t>(std::min<std::int64_t>(length - at + 1, piece));
            std::string rest = rt::InputBytes(gMrgFile, count);
            at += static_cast<std::int64_t>(count);
            onlyLineEnds = rest.find_first_not_of("\r\n") == std::string::npos;
            piece = std::min<std::int64_t>(piece * 2, 4096);
        }
        rt::SeekTo(gMrgFile, position);
        return onlyLineEnds;
    } catch (const rt::RtError&) {
        return true;
    }
}

// Puts the next record the query kept into the values; false (the values empty) when none is
// left. Each record is used once, so its values are moved.
bool LoadQueriedRecord() {
    if (gMrgNextRecord >= gMrgRecords.size()) {
        for (FieldPair& f : gMrgFields) f.Value.clear();
        return false;
    }
    std::vector<std::string>& record = gMrgRecords[gMrgNextRecord++];
    for (std::size_t j = 0; j < gMrgFields.size(); ++j) gMrgFields[j].Value = std::move(record[j]);
    return true;
}

// Reads the record the detection left in the values and every record after it, runs them
// through the query and loads the first it kept; false when it kept none. Empty lines and
// lines the reader rejects are no records.
bool ReadThroughQuery(const MrgQuery& query) {
    gMrgRecords.clear();
    auto keep = [] {
        std::vector<std::string>& record = gMrgRecords.emplace_back();
        record.reserve(gMrgFields.size());
        for (const FieldPair& f : gMrgFields) record.push_back(f.Value);
    };
    keep();
    try {
        while (!DataFileAtEnd()) {
            const std::int64_t before = rt::Seek(gMrgFile);
            if (tdbReadRecord(gMrgFile, gMrgFields) > 0) keep();
            if (rt::Seek(gMrgFile) <= before) break;  // a read that cannot go on
        }
    } catch (const rt::RtError&) {
        // The records read so far are the data.
    }
    std::vector<std::string> names;
    for (const FieldPair& f : gMrgFields) names.push_back(f.Name);
    query(names, gMrgRecords);
    for (auto& record : gMrgRecords) record.resize(gMrgFields.size());
    gMrgQueried = true;
    gMrgNextRecord = 0;
    return LoadQueriedRecord();
}

}  // namespace

int RTF_MrgOpen(const std::string& sDataFile, const MrgQuery& query) {
    RTF_MrgClose();  // whatever an earlier build left
    RTF_MrgDeleteOutput();
    gMrgFile = tdbFileOpen(sDataFile);
    if (gMrgFile == 0) return 0;
    if (tdbDetectFormat(gMrgFile, gMrgFields) == 0) {
        tdbFileClose(gMrgFile);
        return 0;
    }
    gMrgReady = query ? ReadThroughQuery(query) : true;
    if (RTF_MrgOpenOutput() == 0) {
        RTF_MrgClose();
        return 0;
    }
    return gMrgFile;
}

int RTF_MrgHandle() {
    // A data file closed behind the merge's back ends it as well.
    if (gMrgFile != 0 && !rt::FileIsOpen(gMrgFile)) {
        gMrgFile = 0;
        ForgetQueriedRecords();
    }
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
    gMarkers = FieldMarkersInRtf(gFieldOpen, gFieldClose);
    const std::string& open = gMarkers.open;
    const std::string& close = gMarkers.close;

    std::string text;
    if (bPostnet != 0) {
        // Word's BARCODE field with the street and ZIP placeholders in its instruction.
        std::string stored = ReadProgramSetting("Postnet Fields");
        std::string street = CutToken(stored, std::string(1, '\0'));
        text = "\\f0\\fs24\\cgrid {\\field{\\*\\fldinst { BARCODE \"}";
        const rtf::EscapeOptions name = rtfTextOptions("");
        text += "{" + open + rtf::Escape(street, name) + close + "\\par }";
        text += "{" + open + rtf::Escape(stored, name) + close + "\\par ";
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
    int r = 0;
    if (gMrgQueried) {
        r = LoadQueriedRecord() ? static_cast<int>(gMrgFields.size()) : 0;
    } else {
        r = tdbReadRecord(gMrgFile, gMrgFields);
    }
    gMrgReady = r > 0;
    return r;
}

std::string RTF_MrgEscapeValue(const std::string& value) {
    return rtf::Escape(value, rtfTextOptions("\\line "));
}

std::string RTF_MrgSubstitute(const std::string& sBlock) {
    if (!gMrgReady) return "";
    const rtf::EscapeOptions valueOptions = rtfTextOptions("\\line ");
    rtf::EscapeOptions fieldOptions = valueOptions;
    fieldOptions.fieldText = true;
    if (valueOptions.codePage != gCompiled.codePage || sBlock != gCompiled.source)
        Compile(sBlock, valueOptions.codePage);
    const rtf::Options syntax{valueOptions.codePage};
    std::string out;
    out.reserve(sBlock.size() + 64);
    bool openWord = false;  // out ends in a control word without its blank
    rtf::BlankLines lines;
    for (const BlockPiece& piece : gCompiled.pieces) {
        const std::string_view text = std::string_view(sBlock).substr(piece.begin, piece.size);
        switch (piece.kind) {
            case BlockPiece::Kind::Rtf:
                if (piece.content) lines.Content();
                AppendAfterWord(out, openWord, text, piece.endsInOpenWord);
                break;
            case BlockPiece::Kind::LineEnd:
                // A mark starts with its backslash, which joins no word before it. Left out, it
                // leaves openWord as it was, so what follows cannot join a word either.
                if (lines.KeepMark(out.size(), piece.size))
                    AppendAfterWord(out, openWord, text, piece.endsInOpenWord);
                break;
            case BlockPiece::Kind::TextEnd:
                lines.EndText(out, syntax);
                out += '\0';
                openWord = false;
                break;
            case BlockPiece::Kind::Placeholder: {
                lines.MergeField();
                int column = piece.placeholder < gMrgColumnMap.size() ? gMrgColumnMap[piece.placeholder] : 0;
                if (column > 0 && static_cast<std::size_t>(column) <= gMrgFields.size()) {
                    const std::size_t mark = out.size();
                    rtf::AppendEscaped(out, gMrgFields[static_cast<std::size_t>(column) - 1].Value,
                                       piece.inFieldCode ? fieldOptions : valueOptions);
                    if (out.size() == mark) break;  // an empty value: the word stays open
                    lines.Content();
                    if (openWord && rtf::JoinsWord(out[mark])) out.insert(mark, 1, ' ');
                    openWord = false;  // escaped text never ends in an open word
                } else {
                    // Unfilled: the marker as it stood, which starts and ends with no word.
                    lines.Content();
                    out += gMarkers.open;
                    out += text;
                    out += gMarkers.close;
                    openWord = false;
                }
                break;
            }
        }
    }
    lines.EndText(out, syntax);
    return out;
}

void RTF_MrgWrite(const std::string& sText) {
    if (gMrgOutFile == 0) return;
    gMrgOutBuffer.append(sText);
    gMrgOutBuffer.append("\r\n");
    if (gMrgOutBuffer.size() >= kMrgWriteSize) FlushOutput();
}

void RTF_MrgCloseOutput() {
    FlushOutput();
    gMrgOutBuffer.clear();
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
    if (gMrgQueried) return gMrgNextRecord >= gMrgRecords.size();
    return DataFileAtEnd();
}

std::string RTF_MrgDecodeName(const std::string& sName) { return rtfDecodeEscapes(sName); }

void RTF_MrgClose() {
    tdbFileClose(gMrgFile);
    RTF_MrgCloseOutput();
    gMrgReady = false;
    ForgetQueriedRecords();
}

void RTF_MrgDeleteOutput() {
    gMrgOutBuffer.clear();  // what waits for the file goes with it
    if (gMrgOutPath.empty()) return;
    RTF_MrgCloseOutput();
    rtfTempFileDelete(gMrgOutPath);
    gMrgOutPath.clear();
}

void ResetRtfMrgState() {
    gMrgOutBuffer.clear();  // nothing of an earlier run is written now
    RTF_MrgClose();         // the query's records go with it
    RTF_MrgDeleteOutput();
    gMrgFields.clear();
    gMrgColumnMap.clear();
    gMarkers = FieldMarkersInRtf("\xAB", "\xBB");
    gCompiled = CompiledBlock{};
    gMrgOutBuffer = std::string();
}

}  // namespace kelto
