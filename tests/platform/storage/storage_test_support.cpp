/*
 * Builds compound files and Word documents byte by byte for the storage tests. WriteCompoundFile
 * writes the streams as chains of regular sectors or of 64-byte mini sectors, then the mini FAT,
 * the directory, the FAT and the DIFAT after them, and puts the header in front last. The returned
 * CfbFile records where the FAT, the directory and each stream begin, so a test can damage exact
 * bytes through its offset helpers. WriteWordStreams writes the text, the paragraph and character
 * property pages, the piece table and, for Word 6, a font table and a style sheet, then fills the
 * File Information Block; WriteWordDocument wraps those streams in a compound file. PutU16 and
 * PutU32 do every little-endian write and grow the string as needed.
 */
#include "tests/platform/storage/storage_test_support.h"

#include <algorithm>

#include "platform/runtime/text.h"
#include "platform/system/fonts.h"

namespace testsupport {

namespace {

// These are the special FAT values: end of chain, free sector, a sector of the FAT itself and a
// DIFAT sector. kNone marks an absent directory link.
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Rounds n / d up, so Ceil(5000, 512) gives 10 sectors; an n of zero gives 0.
std::uint32_t Ceil(std::size_t n, std::size_t d) { return static_cast<std::uint32_t>((n + d - 1) / d); }

}  // namespace

// Writes v little-endian at at, growing b first, so passing at == b.size() appends; any bytes past
// at + 2 stay as they are.
void PutU16(std::string& b, std::size_t at, std::uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// The low 16 bits go first, so 0x05040302 lands as the bytes 02 03 04 05.
void PutU32(std::string& b, std::size_t at, std::uint32_t v) {
    PutU16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
    PutU16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Each entry is 128 bytes, so with 512-byte sectors a sector holds four entries and entry 5 is the
// second entry of the second directory sector.
std::size_t CfbFile::EntryOffset(int entry) const {
    // The directory is written in consecutive sectors.
    return SectorOffset(firstDirSector) + 128 * static_cast<std::size_t>(entry);
}

// FAT sectors are consecutive from firstFatSector and each holds sectorSize / 4 entries; with
// 512-byte sectors, sector 200 is entry 72 of the FAT's second sector, at byte 288 of it.
std::size_t CfbFile::FatEntryOffset(std::uint32_t sector) const {
    std::uint32_t perSector = sectorSize / 4;
    return SectorOffset(firstFatSector + sector / perSector) + 4 * (sector % perSector);
}

// Regular sectors are numbered in the order they are appended to fat, and sector i lies at (i + 1)
// * ss after a one-sector header. All data is laid out before the FAT so the FAT can be sized to
// cover it.
CfbFile WriteCompoundFile(const std::vector<CfbStream>& streams, const CfbOptions& options) {
    const std::size_t ss = options.sectorSize;
    CfbFile f;
    f.sectorSize = options.sectorSize;
    std::vector<std::uint32_t> fat;
    std::string body;
    // Appends bytes as a run of new consecutive sectors, each FAT entry pointing to the next and
    // the last to kEnd, then pads body to a whole sector. Empty input takes no sector and returns
    // kEnd; 700 bytes at 512 become sectors s and s+1 with entries s+1 and kEnd.
    auto addChain = [&](const std::string& bytes) -> std::uint32_t {
        if (bytes.empty()) return kEnd;
        std::uint32_t start = static_cast<std::uint32_t>(fat.size());
        std::uint32_t n = Ceil(bytes.size(), ss);
        for (std::uint32_t i = 0; i < n; ++i) fat.push_back(i + 1 < n ? start + i + 1 : kEnd);
        body += bytes;
        body.resize(fat.size() * ss, '\0');
        return start;
    };
    // Mini stream and mini FAT.
    std::string mini;
    std::vector<std::uint32_t> miniFat;
    std::vector<bool> inMini;
    for (const CfbStream& s : streams) {
        // Only streams of 1 to 4095 bytes go to the mini stream; empty streams get no chain at
        // all. The 4096 cutoff matches the value the header records at offset 56.
        bool small = s.bytes.size() < 4096 && !s.bytes.empty();
        inMini.push_back(small);
        if (!small) {
            // This is a placeholder, replaced once the regular chains are written below.
            f.streamStart.push_back(0);
            continue;
        }
        std::uint32_t start = static_cast<std::uint32_t>(miniFat.size());
        // With SomeStreams, the 700-byte stream takes mini sectors 0 to 10 (704 bytes) and the
        // 64-byte stream takes sector 11, so the mini stream is 768 bytes.
        std::uint32_t n = Ceil(s.bytes.size(), 64);
        for (std::uint32_t i = 0; i < n; ++i) miniFat.push_back(i + 1 < n ? start + i + 1 : kEnd);
        mini += s.bytes;
        mini.resize(miniFat.size() * 64, '\0');
        f.streamStart.push_back(start);
    }
    // Regular streams are written first and in stream order, so the first big stream starts at
    // sector 0; empty streams get kEnd here.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (!inMini[i]) f.streamStart[i] = addChain(streams[i].bytes);
    }
    // The mini stream and the mini FAT are themselves ordinary regular chains placed after the big
    // streams.
    std::uint32_t miniStart = addChain(mini);
    std::string miniFatBytes;
    for (std::uint32_t v : miniFat) PutU32(miniFatBytes, miniFatBytes.size(), v);
    std::uint32_t miniFatStart = addChain(miniFatBytes);
    // Directory: the root, then each stream as the right sibling of the one before.
    std::string dir;
    // Builds one 128-byte entry. The name is written as UTF-16 from Windows-1252 bytes, and its
    // byte length including the terminator goes at 64 ("Root Entry" gives 22, an empty name 0).
    // The type goes at 66; the left, right and child links at 68, 72 and 76; the start at 116; and
    // the low 32 bits of the size at 120.
    auto entry = [&](const std::string& name, int type, std::uint32_t right, std::uint32_t child,
                     std::uint32_t start, std::uint64_t size) {
        std::string e(128, '\0');
        std::size_t k = 0;
        for (unsigned char c : name) PutU16(e, 2 * k++, static_cast<std::uint16_t>(rt::CodePoint1252(c)));
        PutU16(e, 64, static_cast<std::uint16_t>(name.empty() ? 0 : 2 * (name.size() + 1)));
        e[66] = static_cast<char>(type);
        e[67] = 1;
        PutU32(e, 68, kNone);
        PutU32(e, 72, right);
        PutU32(e, 76, child);
        PutU32(e, 116, start);
        PutU32(e, 120, static_cast<std::uint32_t>(size));
        e.resize(128);
        dir += e;
    };
    // The root's start and size describe the mini stream, and its child is entry 1, the first
    // stream. Each later stream hangs off the previous one's right link, so the streams are
    // reached in their given order.
    entry("Root Entry", 5, kNone, streams.empty() ? kNone : 1, miniStart, mini.size());
    for (std::size_t i = 0; i < streams.size(); ++i) {
        std::uint32_t right = i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kNone;
        entry(streams[i].name, 2, right, kNone, f.streamStart[i], streams[i].bytes.size());
    }
    while (dir.size() % ss != 0) entry("", 0, kNone, kNone, 0, 0);
    f.firstDirSector = addChain(dir);
    // This count is kept for the header, which records it only for 4096-byte sectors.
    std::uint32_t dirSectors = Ceil(dir.size(), ss);
    // FAT and DIFAT sectors, counted until they cover themselves.
    const std::uint32_t perFat = static_cast<std::uint32_t>(ss / 4);
    std::uint32_t fatCount = 0, difatCount = 0;
    // The FAT must also map the FAT and DIFAT sectors, so both counts are raised until they stop
    // changing. The header holds 109 FAT sector numbers, and each DIFAT sector holds perFat - 1
    // more. For example, 14083 data sectors at 512 first need 111 FAT sectors and 1 DIFAT sector;
    // the new total of 14195 still needs 111 and 1, so the loop stops.
    while (true) {
        std::uint32_t total = static_cast<std::uint32_t>(fat.size()) + fatCount + difatCount;
        std::uint32_t needFat = Ceil(total, perFat);
        std::uint32_t needDifat = needFat > 109 ? Ceil(needFat - 109, perFat - 1) : 0;
        if (needFat == fatCount && needDifat == difatCount) break;
        fatCount = needFat;
        difatCount = needDifat;
    }
    // FAT sectors follow all the data and DIFAT sectors follow them; both are marked in the FAT
    // itself, and the rest of the last FAT sector is kFree.
    f.firstFatSector = static_cast<std::uint32_t>(fat.size());
    for (std::uint32_t i = 0; i < fatCount; ++i) fat.push_back(kFatSect);
    std::uint32_t firstDifat = static_cast<std::uint32_t>(fat.size());
    for (std::uint32_t i = 0; i < difatCount; ++i) fat.push_back(kDifSect);
    fat.resize(static_cast<std::size_t>(fatCount) * perFat, kFree);
    std::string fatBytes;
    for (std::uint32_t v : fat) PutU32(fatBytes, fatBytes.size(), v);
    body += fatBytes;
    std::string difatBytes;
    // Each DIFAT sector lists the FAT sector numbers that come after the header's 109, using kFree
    // past fatCount. It ends with the number of the next DIFAT sector, or kEnd.
    for (std::uint32_t d = 0; d < difatCount; ++d) {
        for (std::uint32_t i = 0; i < perFat - 1; ++i) {
            std::uint32_t k = 109 + d * (perFat - 1) + i;
            PutU32(difatBytes, difatBytes.size(), k < fatCount ? f.firstFatSector + k : kFree);
        }
        PutU32(difatBytes, difatBytes.size(), d + 1 < difatCount ? firstDifat + d + 1 : kEnd);
    }
    body += difatBytes;
    f.fatCount = fatCount;
    f.difatCount = difatCount;
    // Header.
    std::string h(ss, '\0');
    const char sig[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    h.replace(0, 8, sig, 8);
    PutU16(h, 24, 0x3E);
    // The version and sector shift follow the sector size: 4 and 12 for 4096-byte sectors, 3 and 9
    // for 512-byte sectors.
    PutU16(h, 26, ss == 4096 ? 4 : 3);
    PutU16(h, 28, 0xFFFE);
    PutU16(h, 30, ss == 4096 ? 12 : 9);
    PutU16(h, 32, 6);
    PutU32(h, 40, ss == 4096 ? dirSectors : 0);
    // Damage tests rely on these header fields: the FAT count at 44, the first directory sector at
    // 48, the mini FAT start and sector count at 60 and 64, and the first DIFAT sector and DIFAT
    // count at 68 and 72.
    PutU32(h, 44, fatCount);
    PutU32(h, 48, f.firstDirSector);
    PutU32(h, 56, 4096);
    PutU32(h, 60, miniFatStart);
    PutU32(h, 64, Ceil(miniFatBytes.size(), ss));
    PutU32(h, 68, difatCount ? firstDifat : kEnd);
    PutU32(h, 72, difatCount);
    // The first 109 FAT sector numbers sit in the header, and unused slots are kFree.
    for (std::uint32_t i = 0; i < 109; ++i)
        PutU32(h, 76 + 4 * i, i < fatCount ? f.firstFatSector + i : kFree);
    h.resize(ss);
    // Body sectors start right after the header, matching SectorOffset.
    f.bytes = h + body;
    return f;
}

// Each cell becomes a table paragraph ending in 0x07, and each row ends with a lone 0x07 paragraph
// marked ttp. For example, {{a, b}} gives "a\x07", "b\x07", then the row end.
std::vector<WordPara> TableParas(const std::vector<std::vector<std::u16string>>& rows) {
    std::vector<WordPara> paras;
    for (const auto& row : rows) {
        for (const auto& cell : row) paras.push_back({cell + u"\x07", true, false});
        paras.push_back({u"\x07", true, true});
    }
    return paras;
}

namespace {

// One property page of runs: the runs' ends as byte offsets from first on, each run's
// properties (empty for none), entrySize bytes a run's entry. Appended to doc at a page
// boundary; returns the page's number.
std::uint32_t WritePropertyPage(std::string& doc, std::uint32_t first, const std::vector<std::uint32_t>& ends,
                                const std::vector<std::string>& props, std::size_t entrySize) {
    // Rounds doc up to a 512-byte boundary and adds a zeroed page. A 1030-byte doc grows to 2048,
    // and the page, number 3, starts at 1536.
    doc.resize((doc.size() + 511) / 512 * 512 + 512, '\0');
    const std::size_t fkp = doc.size() - 512;
    const std::size_t crun = ends.size();
    // Properties are packed downward from the page's last byte, which holds the run count, each at
    // an even offset. A run's entry stores that offset halved in its first byte, and 0 means no
    // properties; six bytes of properties land at 504, giving an entry byte of 252.
    std::size_t free = 511;
    // The page opens with crun + 1 offsets (first, then each run's end), followed by entries of
    // entrySize bytes each.
    PutU32(doc, fkp, first);
    for (std::size_t i = 0; i < crun; ++i) {
        PutU32(doc, fkp + 4 * (i + 1), ends[i]);
        if (props[i].empty()) continue;
        free = (free - props[i].size()) & ~std::size_t(1);
        doc.replace(fkp + free, props[i].size(), props[i]);
        doc[fkp + 4 * (crun + 1) + entrySize * i] = static_cast<char>(free / 2);
    }
    doc[fkp + 511] = static_cast<char>(crun);
    return static_cast<std::uint32_t>(fkp / 512);
}

// The bin table of property pages of a dozen runs each: the pages' first and last offsets and
// their numbers (pnSize bytes each).
std::string WritePropertyPages(std::string& doc, std::uint32_t fcMin, const std::vector<std::uint32_t>& ends,
                               const std::vector<std::string>& props, std::size_t entrySize,
                               std::size_t pnSize) {
    // Runs are split twelve to a page, and each page starts where the previous page's last run
    // ended. The result lists pages + 1 boundary offsets starting with fcMin, then each page
    // number in pnSize bytes; 13 runs give fcMin, ends[11] and ends[12], then two page numbers.
    constexpr std::size_t kPerPage = 12;
    std::vector<std::uint32_t> pageFcs = {fcMin};
    std::vector<std::uint32_t> pages;
    for (std::size_t first = 0; first < ends.size(); first += kPerPage) {
        const std::size_t n = std::min(kPerPage, ends.size() - first);
        pages.push_back(WritePropertyPage(doc, first == 0 ? fcMin : ends[first - 1],
                                          {ends.begin() + first, ends.begin() + first + n},
                                          {props.begin() + first, props.begin() + first + n}, entrySize));
        pageFcs.push_back(ends[first + n - 1]);
    }
    std::string plc;
    for (std::uint32_t fc : pageFcs) PutU32(plc, plc.size(), fc);
    for (std::uint32_t pn : pages) {
        if (pnSize == 2) {
            PutU16(plc, plc.size(), static_cast<std::uint16_t>(pn));
        } else {
            PutU32(plc, plc.size(), pn);
        }
    }
    return plc;
}

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// Gives the two little-endian bytes of v's low 16 bits.
std::string U16Bytes(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }

// A paragraph's entry of a property page: its length byte and its properties, Word 97's or
// Word 6's, after the style index 0.
std::string ParagraphProps(const WordPara& para, bool word6) {
    // Paragraphs outside a table get no properties, so their page entry byte stays 0. Word 6's
    // length byte counts 2-byte words including the style index; a ttp paragraph has four property
    // bytes, giving (2 + 4) / 2 = 3.
    if (!para.inTable) return "";
    if (word6) {
        std::string sprms = para.ttp ? Bytes({24, 1, 25, 1}) : Bytes({24, 1});
        return static_cast<char>((2 + sprms.size()) / 2) + U16Bytes(0) + sprms;
    }
    return para.ttp ? Bytes({0, 4, 0, 0, 0x16, 0x24, 1, 0x17, 0x24, 1})  // cb 0, cb' 4
                    : Bytes({3, 0, 0, 0x16, 0x24, 1});                   // cb 3: 5 bytes
}

// A paragraph's character properties: its font and its symbol.
std::string CharacterProps(const WordPara& para, bool word6) {
    // The font is written only for Word 6, while Word 97 carries only the symbol, as 16 bits
    // instead of a byte. The result starts with its byte length, or is empty when nothing applies,
    // which leaves the page entry at 0.
    std::string sprms;
    if (word6 && para.font >= 0) sprms += static_cast<char>(93) + U16Bytes(para.font);
    if (para.symbol && word6)
        sprms += Bytes({74, 3}) + U16Bytes(para.symbolFont) + static_cast<char>(para.symbol);
    if (para.symbol && !word6) sprms += U16Bytes(0x6A09) + U16Bytes(para.symbolFont) + U16Bytes(para.symbol);
    return sprms.empty() ? "" : static_cast<char>(sprms.size()) + sprms;
}

// Word 6: the font table (its length first) and a style sheet of the Normal style alone.
std::string Word6Fonts(const std::vector<WordFont>& fonts) {
    // The leading 16-bit total length is patched at the end, and each font entry is prefixed with
    // its own length byte. The two default fonts give entries of 22 and 13 bytes and a total of
    // 37.
    std::string t = U16Bytes(0);
    for (const WordFont& f : fonts) {
        std::string entry =
            Bytes({0x12}) + U16Bytes(400) + static_cast<char>(f.charset) + '\0' + f.name + '\0';
        t += static_cast<char>(entry.size()) + entry;
    }
    PutU16(t, 0, static_cast<std::uint16_t>(t.size()));
    return t;
}

std::string Word6Styles(const WordOptions& o) {
    // Writes a 14-byte header whose last field is the standard font, then the single Normal style
    // with its name-length byte; each of the two parts is preceded by its 16-bit length.
    std::string stshi = U16Bytes(1) + U16Bytes(8) + U16Bytes(1) + U16Bytes(0x4B) + U16Bytes(0x0F) +
                        U16Bytes(0) + U16Bytes(o.standardFont);
    std::string style =
        U16Bytes(0) + U16Bytes(1 | (0xFFF << 4)) + U16Bytes(2) + U16Bytes(0) + '\6' + "Normal" + '\0';
    style += U16Bytes(2) + U16Bytes(0);  // the paragraph properties: the style index
    // The Normal style's character properties carry a font only when normalFont is set; otherwise
    // their length is 0. The style is padded to an even size.
    std::string chp = o.normalFont >= 0 ? static_cast<char>(93) + U16Bytes(o.normalFont) : "";
    style += U16Bytes(static_cast<int>(chp.size())) + chp;
    if (style.size() % 2) style += '\0';
    return U16Bytes(static_cast<int>(stshi.size())) + stshi + U16Bytes(static_cast<int>(style.size())) +
           style;
}

}  // namespace

WordStreams WriteWordStreams(const std::vector<WordPara>& paras, const WordOptions& o) {
    WordStreams w;
    // An nFib of 192 or less selects the Word 6 layout. Text starts at fcMin, past the FIB: with
    // 93 pairs the FIB is 154 + 744 = 898 bytes and text starts at 1024, while with 183 pairs it
    // is 1618 bytes and text starts at 2048.
    const bool word6 = o.nFib <= 192;
    const std::uint32_t fibSize = word6 ? 0x168 : 154 + 8 * o.pairs;
    const std::uint32_t fcMin = fibSize <= 1024 ? 1024 : 2048;
    std::string& doc = w.wordDocument;
    doc.assign(fcMin, '\0');
    // Text, and each paragraph's end as a byte offset.
    std::vector<std::uint32_t> ends;
    std::uint32_t ccp = 0;
    for (const WordPara& p : paras) {
        // The font is the paragraph's own, else the Normal style's, else the standard one; an
        // index outside fonts falls back to charset 0.
        const int font = p.font >= 0 ? p.font : o.normalFont >= 0 ? o.normalFont : o.standardFont;
        const int charset =
            font >= 0 && static_cast<std::size_t>(font) < o.fonts.size() ? o.fonts[font].charset : 0;
        for (char16_t c : p.text) {
            // Word 97 writes 16-bit text only when sixteenBit is set. Otherwise each character
            // takes one byte, in the font's code page for Word 6 or in Windows-1252 for Word 97,
            // with '?' for any character that has no byte.
            if (o.sixteenBit && !word6) {
                PutU16(doc, doc.size(), c);
            } else {
                int b = word6 ? rt::ByteIn(sys::CharsetCodePage(charset), c) : rt::Byte1252(c);
                doc += static_cast<char>(b < 0 ? '?' : b);
            }
            // ccp counts characters while ends holds byte offsets, so the two differ for 16-bit
            // text.
            ++ccp;
        }
        ends.push_back(static_cast<std::uint32_t>(doc.size()));
    }
    // fcMac is taken before the property pages are appended, so it marks the end of the text
    // alone.
    const std::uint32_t fcMac = static_cast<std::uint32_t>(doc.size());
    w.textOffset = fcMin;
    // Pages of paragraph and character properties.
    std::vector<std::string> papx, chpx;
    for (const WordPara& p : paras) {
        papx.push_back(ParagraphProps(p, word6));
        chpx.push_back(CharacterProps(p, word6));
    }
    // Page numbers are 2 bytes for Word 6 and 4 for Word 97; paragraph entries are 7 or 13 bytes,
    // and character entries are one byte.
    const std::size_t pnSize = word6 ? 2 : 4;
    const std::string papxPlc = WritePropertyPages(doc, fcMin, ends, papx, word6 ? 7 : 13, pnSize);
    const std::string chpxPlc = WritePropertyPages(doc, fcMin, ends, chpx, 1, pnSize);
    // The piece table and the other structures: in the table stream, or for Word 6 at the end of
    // the WordDocument stream.
    std::string& t = word6 ? doc : w.table;
    // Sixteen zero bytes come first, so the Clx never starts at offset 0 of its stream.
    t.append(16, '\0');
    w.fcClx = static_cast<std::uint32_t>(t.size());
    // The Clx holds one piece table: its marker byte, then its length of 16 (two 4-byte character
    // positions and one 8-byte piece descriptor), then positions 0 and ccp, then one piece whose
    // offset is the text start. For 8-bit Word 97 text that offset is doubled with bit 30 set, the
    // format's mark of a compressed piece, and lcbClx comes to 21.
    t += '\x02';
    PutU32(t, t.size(), 4 * 2 + 8);
    PutU32(t, t.size(), 0);
    PutU32(t, t.size(), ccp);
    PutU16(t, t.size(), 0);
    PutU32(t, t.size(), word6 ? fcMin : o.sixteenBit ? fcMin : (fcMin * 2) | 0x40000000);
    PutU16(t, t.size(), 0);
    const std::uint32_t lcbClx = static_cast<std::uint32_t>(t.size()) - w.fcClx;
    // Appends bytes to t and returns their (offset, length) for a FIB pair. The offsets are into
    // the table stream, or into the WordDocument stream for Word 6.
    auto place = [&t](const std::string& bytes) {
        std::uint32_t at = static_cast<std::uint32_t>(t.size());
        t += bytes;
        return std::pair<std::uint32_t, std::uint32_t>{at, static_cast<std::uint32_t>(bytes.size())};
    };
    const auto papxAt = place(papxPlc);
    const auto chpxAt = place(chpxPlc);
    const auto fontsAt = word6 ? place(Word6Fonts(o.fonts)) : std::pair<std::uint32_t, std::uint32_t>{};
    const auto stylesAt = word6 ? place(Word6Styles(o)) : std::pair<std::uint32_t, std::uint32_t>{};
    // The File Information Block.
    PutU16(doc, 0, 0xA5EC);
    PutU16(doc, 2, o.nFib);
    PutU16(doc, 10, word6 ? 0 : o.flags);
    doc[19] = static_cast<char>(word6 ? 0 : o.flags2);
    PutU32(doc, 24, fcMin);
    PutU32(doc, 28, fcMac);
    // Pairs begin at 0x58 for Word 6 and at 154 for Word 97, 8 bytes each. Index 12 takes the
    // character page table, 13 the paragraph one and 33 the Clx; for Word 6, index 1 takes the
    // style sheet and 15 the font table.
    const std::size_t pairs = word6 ? 0x58 : 154;
    auto pair = [&](int index, std::pair<std::uint32_t, std::uint32_t> v) {
        PutU32(doc, pairs + 8 * index, v.first);
        PutU32(doc, pairs + 8 * index + 4, v.second);
    };
    if (word6) {
        PutU32(doc, 0x34, ccp);
        pair(1, stylesAt);
        pair(15, fontsAt);
    } else {
        PutU16(doc, 32, 14);
        PutU16(doc, 62, 22);
        // The stream size written at 64 includes the property pages, and the pair count written at
        // 152 is o.pairs, which also sized the FIB above.
        PutU32(doc, 64, static_cast<std::uint32_t>(doc.size()));
        PutU32(doc, 76, ccp);
        PutU16(doc, 152, static_cast<std::uint16_t>(o.pairs));
    }
    // Without tableFlags the paragraph pages are still written, but their pair stays zero.
    if (o.tableFlags) pair(13, papxAt);
    pair(12, chpxAt);
    pair(33, {w.fcClx, lcbClx});
    return w;
}

std::string WriteWordDocument(const std::vector<WordPara>& paras, const WordOptions& options,
                              const CfbOptions& cfb) {
    // Word 6 keeps every structure in WordDocument, so that is the only stream. Otherwise the
    // table stream is named by flag bit 0x0200: 1Table when it is set, 0Table when it is clear.
    WordStreams w = WriteWordStreams(paras, options);
    if (options.nFib <= 192) return WriteCompoundFile({{"WordDocument", w.wordDocument}}, cfb).bytes;
    std::string tableName = (options.flags & 0x0200) ? "1Table" : "0Table";
    return WriteCompoundFile({{"WordDocument", w.wordDocument}, {tableName, w.table}}, cfb).bytes;
}

}  // namespace testsupport
