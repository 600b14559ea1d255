// Small writers of the tests' own for compound files and Word 97 documents, so that a test
// can make exactly the file whose case it shows (and damage it at a known place).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/storage/dwstorage.h"

namespace testsupport {

// A form of the tests that holds the DwStorage control, as a page of the program does.
class frmStorageHost : public forms::Form {
public:
    frmStorageHost() : Form("frmStorageHost") {}
    stg::DwStorage DwStorage1{this, "DwStorage1"};
};

struct CfbStream {
    std::string name;  // Windows-1252
    std::string bytes;
};

// Streams under 4096 bytes go into the mini stream, as the format wants.
struct CfbOptions {
    int sectorSize = 512;  // 512 (version 3) or 4096 (version 4)
};

// A compound file and where its parts lie, for tests that damage it.
struct CfbFile {
    std::string bytes;
    int sectorSize = 512;
    std::uint32_t fatCount = 0;
    std::uint32_t firstFatSector = 0;
    std::uint32_t firstDirSector = 0;
    std::uint32_t difatCount = 0;
    std::vector<std::uint32_t> streamStart;  // per stream: first sector (or mini sector)

    // Byte offset of a sector, of a directory entry (0 is the root), of a FAT entry.
    std::size_t SectorOffset(std::uint32_t sector) const { return (sector + 1) * std::size_t(sectorSize); }
    std::size_t EntryOffset(int entry) const;
    std::size_t FatEntryOffset(std::uint32_t sector) const;
};

CfbFile WriteCompoundFile(const std::vector<CfbStream>& streams, const CfbOptions& options = {});

void PutU16(std::string& bytes, std::size_t at, std::uint16_t v);
void PutU32(std::string& bytes, std::size_t at, std::uint32_t v);

// One paragraph of a Word 97 document: its text with its end mark (13 or 7), its table
// properties and its characters' properties.
struct WordPara {
    std::u16string text;
    bool inTable = false;
    bool ttp = false;     // a table row's end mark
    int font = -1;        // Word 6: the font (of WordOptions::fonts) of its text, -1 for its style's
    char16_t symbol = 0;  // the symbol that each "(" of its text stands for (Word 6: its byte)
    int symbolFont = 0;   // Word 6: the symbol's font
};

// A font of the font table: its name and character set.
struct WordFont {
    std::string name;
    int charset = 0;
};

// The paragraphs of a table whose first row is given, then further rows; each cell one paragraph.
std::vector<WordPara> TableParas(const std::vector<std::vector<std::u16string>>& rows);

// nFib 192 or less writes the layout of Word 6 and Word 95: their File Information Block, every
// structure in the WordDocument stream, 8-bit text in the code page of each paragraph's font
// (its own or the Normal style's), and a font table and a style sheet of one style.
struct WordOptions {
    std::uint16_t nFib = 193;
    std::uint16_t flags = 0x0200;  // fWhichTblStm: "1Table"
    std::uint8_t flags2 = 0x10;    // fWord97Saved
    bool sixteenBit = false;       // the text as 16-bit characters
    int pairs = 93;                // the FIB's (fc, lcb) pairs: 93 Word 97, 183 a later writer
    bool tableFlags = true;        // write the paragraphs' table properties
    std::vector<WordFont> fonts = {{"Times New Roman", 0}, {"Symbol", 2}};  // Word 6
    int normalFont = -1;   // Word 6: the Normal style's font, -1 for the style sheet's standard font
    int standardFont = 0;  // Word 6
};

struct WordStreams {
    std::string wordDocument;
    std::string table;
    std::uint32_t fcClx = 0;
    std::uint32_t textOffset = 0;
};

WordStreams WriteWordStreams(const std::vector<WordPara>& paras, const WordOptions& options = {});
// A whole document: WordDocument and its table stream (named by the flags) in a compound file.
std::string WriteWordDocument(const std::vector<WordPara>& paras, const WordOptions& options = {},
                              const CfbOptions& cfb = {});

}  // namespace testsupport
