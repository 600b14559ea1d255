#include "platform/storage/word97.h"

#include <algorithm>
#include <array>

#include "platform/runtime/text.h"
#include "platform/storage/compoundfile.h"
#include "platform/storage/internal.h"
#include "platform/system/fonts.h"
#include "platform/system/locale.h"

namespace stg {

namespace {

// Indexes of the (fc, lcb) pairs in the FIB's table of pairs; Word 6 and Word 95 keep the same
// pairs at a fixed place.
constexpr int kPairStshf = 1;
constexpr int kPairPlcfBteChpx = 12;
constexpr int kPairPlcfBtePapx = 13;
constexpr int kPairSttbfFfn = 15;
constexpr int kPairClx = 33;
constexpr std::size_t kFibBaseSize = 32;
constexpr std::size_t kFkpSize = 512;

// Paragraph properties read from the property pages: in table, row end, the table's depth (1
// for a table in the text, 2 or more for a table inside a cell), and the row end of a table
// inside a cell.
constexpr std::uint16_t kSprmPFInTable = 0x2416;
constexpr std::uint16_t kSprmPFTtp = 0x2417;
constexpr std::uint16_t kSprmPFInnerTtp = 0x244C;
constexpr std::uint16_t kSprmPItap = 0x6649;
constexpr std::uint16_t kSprmTDefTable = 0xD608;
// A character's properties: a symbol inserted from a font (that font, then the character).
constexpr std::uint16_t kSprmCSymbol = 0x6A09;

// The Word 6 and Word 95 File Information Block: fixed places, every one inside its size.
constexpr std::size_t kW6CcpText = 0x34;
constexpr std::size_t kW6Pairs = 0x58;
constexpr std::size_t kW6FibSize = 0x168;
// Their 1-byte property codes: in table, row end, the two table definitions whose operand
// has a 2-byte length; a character's style, font and symbol (a length byte, the font, the
// character's byte).
constexpr std::uint8_t kW6SprmPFInTable = 24;
constexpr std::uint8_t kW6SprmPFTtp = 25;
constexpr std::uint8_t kW6SprmTDefTable10 = 188;
constexpr std::uint8_t kW6SprmTDefTable = 190;
constexpr std::uint8_t kW6SprmCSymbol = 74;
constexpr std::uint8_t kW6SprmCIstd = 80;
constexpr std::uint8_t kW6SprmCFtc = 93;

// The character that stands in the text for a symbol its run's properties give.
constexpr char16_t kSymbolPlaceholder = 0x28;

struct Piece {
    std::uint32_t cpStart, cpEnd;
    std::size_t offset;  // bytes into the WordDocument stream
    bool compressed;     // 8-bit characters
};

struct PapRun {
    std::uint32_t fcStart, fcEnd;
    bool inTable = false, ttp = false;
    bool innerTtp = false;    // the row end of a table inside a cell, when depth is 2 or more
    std::uint32_t depth = 0;  // the depth of its table
    std::uint16_t style = 0;  // its paragraph style
    bool InnerRowEnd() const { return innerTtp && depth >= 2; }
};

constexpr int kNone = -1;

struct ChpRun {
    std::uint32_t fcStart, fcEnd;
    int font = kNone;     // Word 6 and Word 95: its own font, else its style's
    int style = kNone;    // Word 6 and Word 95: its character style
    char16_t symbol = 0;  // the character that its placeholders stand for
};

// Word 6 and Word 95: the styles' fonts, for the characters whose run names none.
struct Styles {
    struct Style {
        int base = kNone;
        int font = kNone;
    };
    std::vector<Style> styles;
    int standardFont = 0;  // the font of a style that names none all the way down

    // The font a style gives, through the styles it is based on.
    int Font(int style) const {
        for (int depth = 0; style >= 0 && static_cast<std::size_t>(style) < styles.size() && depth < 16;
             ++depth) {
            if (styles[style].font != kNone) return styles[style].font;
            style = styles[style].base;
        }
        return kNone;
    }
};

bool Fits(std::size_t size, std::uint64_t at, std::uint64_t length) {
    return at <= size && length <= size - at;
}

bool ReadPieces(std::string_view doc, std::string_view table, const Fib& fib, std::vector<Piece>& pieces,
                std::string& why) {
    if (fib.lcbClx == 0) {
        // No piece table: the text is one run of 8-bit characters from fcMin.
        if (!Fits(doc.size(), fib.fcMin, fib.ccpText)) {
            why = "text beyond the stream";
            return false;
        }
        pieces.push_back({0, fib.ccpText, fib.fcMin, true});
        return true;
    }
    if (!Fits(table.size(), fib.fcClx, fib.lcbClx)) {
        why = "piece table beyond the table stream";
        return false;
    }
    std::string_view clx = table.substr(fib.fcClx, fib.lcbClx);
    std::size_t at = 0;
    while (at < clx.size() && U8(clx, at) == 1) at += 3 + static_cast<std::size_t>(U16(clx, at + 1));
    if (at >= clx.size() || U8(clx, at) != 2) {
        why = "piece table: no piece descriptors";
        return false;
    }
    std::uint32_t lcb = U32(clx, at + 1);
    if (!Fits(clx.size(), at + 5, lcb) || lcb < 16 || (lcb - 4) % 12 != 0) {
        why = "piece table: bad length";
        return false;
    }
    std::string_view plc = clx.substr(at + 5, lcb);
    std::size_t n = (lcb - 4) / 12;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t cpStart = U32(plc, 4 * i), cpEnd = U32(plc, 4 * (i + 1));
        std::uint32_t fc = U32(plc, 4 * (n + 1) + 8 * i + 2);
        // Word 6 and Word 95 write 8-bit text only, at plain byte offsets.
        bool compressed = fib.word6 || (fc & 0x40000000) != 0;
        std::size_t offset = fib.word6 ? fc : compressed ? (fc & 0x3FFFFFFF) / 2 : fc & 0x3FFFFFFF;
        if (cpEnd < cpStart || (i > 0 && cpStart != pieces.back().cpEnd)) {
            why = "piece table: pieces out of order";
            return false;
        }
        std::uint64_t bytes = static_cast<std::uint64_t>(cpEnd - cpStart) * (compressed ? 1 : 2);
        if (!Fits(doc.size(), offset, bytes)) {
            why = "piece table: a piece beyond the stream";
            return false;
        }
        pieces.push_back({cpStart, cpEnd, offset, compressed});
    }
    return true;
}

// The size of a property's operand at at (after its 2-byte code), or -1 when it cannot be told.
int OperandSize(std::uint16_t sprm, std::string_view grpprl, std::size_t at) {
    switch (sprm >> 13) {
        case 0:
        case 1:
            return 1;
        case 2:
        case 4:
        case 5:
            return 2;
        case 3:
            return 4;
        case 7:
            return 3;
        default:
            if (sprm == kSprmTDefTable) return at + 2 <= grpprl.size() ? U16(grpprl, at) + 1 : -1;
            return at < grpprl.size() ? U8(grpprl, at) + 1 : -1;
    }
}

// The operand sizes of Word 6's 1-byte property codes, for the paragraph and table properties
// that are all a paragraph's entry holds and the character properties of a run's entry: 0
// unknown, -1 a length in the next byte, -2 a length in the next two bytes, -3 none.
constexpr std::array<std::int8_t, 256> kW6OperandSizes = [] {
    std::array<std::int8_t, 256> sizes{};
    for (int c : {2,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 24, 25, 29,  37,  44,  50,  51,  65,  66,
                  67, 71, 75, 85, 86, 87, 88, 89, 90, 91, 92, 94, 98, 100, 102, 104, 117, 118, 185, 186})
        sizes[c] = 1;
    for (int c :
         {16, 17, 18, 19, 21, 22, 26, 27, 28, 30, 31, 32, 33,  34,  35,  36,  38,  39,  40,  41,  42,  43,
          45, 46, 47, 48, 49, 69, 72, 80, 93, 96, 97, 99, 101, 107, 109, 182, 183, 184, 189, 195, 197, 198})
        sizes[c] = 2;
    for (int c : {73, 95}) sizes[c] = 3;
    for (int c : {20, 70, 192, 194, 196, 200}) sizes[c] = 4;
    for (int c : {193, 199}) sizes[c] = 5;
    sizes[187] = 12;
    for (int c : {3, 12, 15, 23, 68, 74, 81, 103, 105, 106, 108, 191}) sizes[c] = -1;
    for (int c : {kW6SprmTDefTable10, kW6SprmTDefTable}) sizes[c] = -2;
    for (int c : {82, 83}) sizes[c] = -3;
    return sizes;
}();

// The size of a Word 6 property's operand at at (after its 1-byte code), or -1 when it cannot
// be told.
int Word6OperandSize(std::uint8_t sprm, std::string_view grpprl, std::size_t at) {
    switch (kW6OperandSizes[sprm]) {
        case 0:
            return -1;
        case -1:
            return at < grpprl.size() ? U8(grpprl, at) + 1 : -1;
        case -2:
            return at + 2 <= grpprl.size() ? U16(grpprl, at) + 1 : -1;
        case -3:
            return 0;
        default:
            return kW6OperandSizes[sprm];
    }
}

// Calls each(sprm, operand) for the properties of grpprl from at on, operand being the offset
// of the property's operand; stops at the first one whose size cannot be told.
template <typename Each>
void ForEachProperty(std::string_view grpprl, std::size_t at, bool word6, Each each) {
    const std::size_t codeSize = word6 ? 1 : 2;
    while (at + codeSize <= grpprl.size()) {
        std::uint16_t sprm = word6 ? U8(grpprl, at) : U16(grpprl, at);
        int size = word6 ? Word6OperandSize(static_cast<std::uint8_t>(sprm), grpprl, at + 1)
                         : OperandSize(sprm, grpprl, at + 2);
        if (size < 0) return;
        each(sprm, at + codeSize);
        at += codeSize + static_cast<std::size_t>(size);
    }
}

void ReadParagraphProps(std::string_view grpprl, bool word6, PapRun& run) {
    run.style = U16(grpprl, 0);
    ForEachProperty(grpprl, 2, word6, [&](std::uint16_t sprm, std::size_t operand) {
        std::uint8_t value = U8(grpprl, operand);
        if (sprm == (word6 ? kW6SprmPFInTable : kSprmPFInTable)) run.inTable = value != 0;
        if (sprm == (word6 ? kW6SprmPFTtp : kSprmPFTtp)) run.ttp = value != 0;
        if (word6) return;
        if (sprm == kSprmPFInnerTtp) run.innerTtp = value != 0;
        if (sprm == kSprmPItap) {
            run.depth = U32(grpprl, operand);
            if (run.depth > 0) run.inTable = true;
        }
    });
}

// A Word 6 byte as the character it is in the code page of its font's character set. A symbol
// font's bytes are no characters of a code page: they read as the font's own characters
// (U+F020 and on), which no code page holds.
char16_t Word6Char(std::uint8_t byte, int charset) {
    if (charset == sys::SYMBOL_CHARSET) return byte < 0x20 ? byte : static_cast<char16_t>(0xF000 + byte);
    return static_cast<char16_t>(rt::CodePointIn(sys::CharsetCodePage(charset), byte));
}

void ReadCharacterProps(std::string_view grpprl, bool word6, const std::vector<std::uint8_t>& charsets,
                        ChpRun& run) {
    ForEachProperty(grpprl, 0, word6, [&](std::uint16_t sprm, std::size_t operand) {
        if (!word6) {
            if (sprm == kSprmCSymbol) run.symbol = U16(grpprl, operand + 2);
        } else if (sprm == kW6SprmCFtc) {
            run.font = U16(grpprl, operand);
        } else if (sprm == kW6SprmCIstd) {
            run.style = U16(grpprl, operand);
        } else if (sprm == kW6SprmCSymbol && U8(grpprl, operand) >= 3) {
            const std::uint16_t font = U16(grpprl, operand + 1);
            run.symbol = Word6Char(U8(grpprl, operand + 3), font < charsets.size() ? charsets[font] : 0);
        }
    });
}

// Calls each(fkp, fcStart, fcEnd, entry) for every run of the property pages that the bin
// table at (fc, lcb) lists, entry being the offset of its properties in the page (0 for none);
// false when they do not add up. Word 97 gives each page's number in 4 bytes, Word 6 and Word
// 95 in 2; a run's entry in the page is entrySize bytes.
template <typename Each>
bool ReadPropertyPages(std::string_view doc, std::string_view table, const Fib& fib, std::uint32_t fc,
                       std::uint32_t lcb, std::size_t entrySize, Each each) {
    const std::size_t pnSize = fib.word6 ? 2 : 4;
    if (lcb < 8 + pnSize || (lcb - 4) % (4 + pnSize) != 0) return false;
    if (!Fits(table.size(), fc, lcb)) return false;
    std::string_view plc = table.substr(fc, lcb);
    std::size_t n = (lcb - 4) / (4 + pnSize);
    if (n > doc.size() / kFkpSize) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t pnAt = 4 * (n + 1) + pnSize * i;
        const std::uint32_t pn = fib.word6 ? U16(plc, pnAt) : U32(plc, pnAt) & 0x3FFFFF;
        std::uint64_t page = static_cast<std::uint64_t>(pn) * kFkpSize;
        if (!Fits(doc.size(), page, kFkpSize)) return false;
        std::string_view fkp = doc.substr(page, kFkpSize);
        std::size_t crun = U8(fkp, kFkpSize - 1);
        if (4 * (crun + 1) + entrySize * crun > kFkpSize - 1) return false;
        for (std::size_t r = 0; r < crun; ++r) {
            std::size_t entry = 2 * static_cast<std::size_t>(U8(fkp, 4 * (crun + 1) + entrySize * r));
            if (!each(fkp, U32(fkp, 4 * r), U32(fkp, 4 * (r + 1)), entry)) return false;
        }
    }
    return true;
}

template <typename Run>
void SortRuns(std::vector<Run>& runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.fcStart < b.fcStart; });
}

// The paragraphs' style and table properties from the property pages; false when they do not
// add up. Each paragraph's entry is 13 bytes in Word 97 and 7 in Word 6 and Word 95, which count
// a paragraph's properties in words with the style index.
bool ReadPapRuns(std::string_view doc, std::string_view table, const Fib& fib, std::vector<PapRun>& runs) {
    const bool read = ReadPropertyPages(
        doc, table, fib, fib.fcPlcfBtePapx, fib.lcbPlcfBtePapx, fib.word6 ? 7 : 13,
        [&](std::string_view fkp, std::uint32_t fcStart, std::uint32_t fcEnd, std::size_t papx) {
            PapRun run{fcStart, fcEnd};
            if (papx != 0) {
                std::size_t cb = U8(fkp, papx), start = papx + 1, length = 2 * cb - 1;
                if (fib.word6) {
                    length = 2 * cb;
                } else if (cb == 0) {
                    start = papx + 2, length = 2 * static_cast<std::size_t>(U8(fkp, papx + 1));
                }
                if (!Fits(kFkpSize - 1, start, length)) return false;
                ReadParagraphProps(fkp.substr(start, length), fib.word6, run);
            }
            runs.push_back(run);
            return true;
        });
    SortRuns(runs);
    return read;
}

// The character runs' properties from their property pages (each run's entry 1 byte, its
// properties a length byte and that many bytes); none when they do not add up.
std::vector<ChpRun> ReadChpRuns(std::string_view doc, std::string_view table, const Fib& fib,
                                const std::vector<std::uint8_t>& charsets) {
    std::vector<ChpRun> runs;
    const bool read = ReadPropertyPages(
        doc, table, fib, fib.fcPlcfBteChpx, fib.lcbPlcfBteChpx, 1,
        [&](std::string_view fkp, std::uint32_t fcStart, std::uint32_t fcEnd, std::size_t chpx) {
            ChpRun run{fcStart, fcEnd};
            if (chpx != 0) {
                const std::size_t cb = U8(fkp, chpx);
                if (!Fits(kFkpSize - 1, chpx + 1, cb)) return false;
                ReadCharacterProps(fkp.substr(chpx + 1, cb), fib.word6, charsets, run);
            }
            runs.push_back(run);
            return true;
        });
    if (!read) return {};
    SortRuns(runs);
    return runs;
}

// Word 6 and Word 95: the character set of each font of the font table, which gives its length
// in its first two bytes and then each font's entry: the entry's length less one, and the
// character set at its fourth byte on.
std::vector<std::uint8_t> ReadFontCharsets(std::string_view doc, const Fib& fib) {
    std::vector<std::uint8_t> charsets;
    if (!Fits(doc.size(), fib.fcSttbfFfn, fib.lcbSttbfFfn)) return charsets;
    std::string_view fonts = doc.substr(fib.fcSttbfFfn, fib.lcbSttbfFfn);
    fonts = fonts.substr(0, std::min<std::size_t>(U16(fonts, 0), fonts.size()));
    for (std::size_t at = 2; at < fonts.size(); at += 1 + static_cast<std::size_t>(U8(fonts, at))) {
        charsets.push_back(U8(fonts, at + 4));
    }
    return charsets;
}

// Word 6 and Word 95: the style sheet's fonts. It starts with the length of its header, which
// holds the count of styles, the length of a style's fixed part and the standard font; then
// each style by its length: its fixed part (the style it is based on in the top 12 bits of
// its second word, its kind in the low 4; the count of its property groups in the low 4 bits
// of its third), its name as a length byte, the characters and a 0, then its property groups,
// each at an even offset and given by its length: a paragraph style's paragraph properties
// (after the style index) and character properties, a character style's character properties.
Styles ReadStyles(std::string_view doc, const Fib& fib) {
    Styles out;
    if (!Fits(doc.size(), fib.fcStshf, fib.lcbStshf)) return out;
    std::string_view sheet = doc.substr(fib.fcStshf, fib.lcbStshf);
    const std::size_t header = U16(sheet, 0);
    const std::size_t count = U16(sheet, 2), fixed = U16(sheet, 4);
    if (header >= 14) out.standardFont = U16(sheet, 2 + 12);
    std::size_t at = 2 + header;
    for (std::size_t i = 0; i < count && at + 2 <= sheet.size(); ++i) {
        const std::size_t length = U16(sheet, at);
        std::string_view style = sheet.substr(at + 2, std::min(length, sheet.size() - (at + 2)));
        at += 2 + length;
        Styles::Style s;
        if (style.size() > fixed) {
            const std::uint16_t kind = U16(style, 2);
            if ((kind >> 4) != 0xFFF) s.base = kind >> 4;
            const bool paragraphStyle = (kind & 0xF) == 1;
            const std::size_t groups = U16(style, 4) & 0xF;
            std::size_t g = fixed + 1 + U8(style, fixed) + 1;
            for (std::size_t k = 0; k < groups && g + 2 <= style.size(); ++k) {
                g += g % 2;
                const std::size_t size = U16(style, g);
                if (!Fits(style.size(), g + 2, size)) break;
                if (k == (paragraphStyle ? 1u : 0u)) {
                    ChpRun props{0, 0};
                    ReadCharacterProps(style.substr(g + 2, size), true, {}, props);
                    s.font = props.font;
                }
                g += 2 + size;
            }
        }
        out.styles.push_back(s);
    }
    return out;
}

template <typename Run>
const Run* FindRun(const std::vector<Run>& runs, std::uint64_t fc) {
    auto it = std::upper_bound(runs.begin(), runs.end(), fc,
                               [](std::uint64_t v, const Run& r) { return v < r.fcStart; });
    if (it == runs.begin()) return nullptr;
    --it;
    return fc < it->fcEnd ? &*it : nullptr;
}

// The places of the structures read, from the FIB's table of (fc, lcb) pairs at at.
void ReadPairs(std::string_view doc, std::size_t at, Fib& fib) {
    auto pair = [&](int index, std::uint32_t& fc, std::uint32_t& lcb) {
        fc = U32(doc, at + 8 * static_cast<std::size_t>(index));
        lcb = U32(doc, at + 8 * static_cast<std::size_t>(index) + 4);
    };
    pair(kPairStshf, fib.fcStshf, fib.lcbStshf);
    pair(kPairPlcfBteChpx, fib.fcPlcfBteChpx, fib.lcbPlcfBteChpx);
    pair(kPairPlcfBtePapx, fib.fcPlcfBtePapx, fib.lcbPlcfBtePapx);
    pair(kPairSttbfFfn, fib.fcSttbfFfn, fib.lcbSttbfFfn);
    pair(kPairClx, fib.fcClx, fib.lcbClx);
}

// The lengths of the stories from the main text's at on: footnotes, headers, macros (not
// kept), comments, endnotes, text boxes and header text boxes follow it, 4 bytes each.
void ReadStoryLengths(std::string_view doc, std::size_t at, Fib& fib) {
    fib.ccpText = U32(doc, at);
    fib.ccpFtn = U32(doc, at + 4);
    fib.ccpHdd = U32(doc, at + 8);
    fib.ccpAtn = U32(doc, at + 16);
    fib.ccpEdn = U32(doc, at + 20);
    fib.ccpTxbx = U32(doc, at + 24);
    fib.ccpHdrTxbx = U32(doc, at + 28);
}

}  // namespace

bool ReadFib(std::string_view doc, Fib& fib, std::string& why) {
    fib = Fib{};
    if (doc.size() < kFibBaseSize) {
        why = "no File Information Block";
        return false;
    }
    fib.ident = U16(doc, 0);
    fib.nFib = U16(doc, 2);
    fib.flags = U16(doc, 10);
    fib.flags2 = U8(doc, 19);
    fib.fcMin = U32(doc, 24);
    fib.fcMac = U32(doc, 28);
    if (fib.Encrypted()) return true;  // the rest of the block cannot be read
    if (fib.nFib <= kLastWord6Fib) {
        if (doc.size() < kW6FibSize) {
            why = "File Information Block: counts beyond the stream";
            return false;
        }
        fib.word6 = true;
        ReadStoryLengths(doc, kW6CcpText, fib);
        ReadPairs(doc, kW6Pairs, fib);
        return true;
    }
    std::size_t csw = U16(doc, 32);
    std::size_t rgLw = 34 + 2 * csw + 2;
    std::size_t cslw = U16(doc, rgLw - 2);
    std::size_t rgFcLcb = rgLw + 4 * cslw + 2;
    std::size_t pairs = U16(doc, rgFcLcb - 2);
    if (cslw < 11 || pairs <= kPairClx || !Fits(doc.size(), rgFcLcb, 8 * pairs)) {
        why = "File Information Block: counts beyond the stream";
        return false;
    }
    ReadStoryLengths(doc, rgLw + 12, fib);
    ReadPairs(doc, rgFcLcb, fib);
    return true;
}

bool ReadMainText(std::string_view doc, std::string_view table, const Fib& fib, MainText& out,
                  std::string& why) {
    out = MainText{};
    if (fib.Encrypted()) {
        why = "the document is encrypted";
        return false;
    }
    if (fib.ccpText > doc.size()) {
        why = "text longer than the stream";
        return false;
    }
    std::vector<Piece> pieces;
    if (!ReadPieces(doc, table, fib, pieces, why)) return false;
    std::vector<PapRun> paragraphs;
    out.tableFlags = ReadPapRuns(doc, table, fib, paragraphs);
    if (!out.tableFlags) paragraphs.clear();
    std::vector<std::uint8_t> charsets;
    Styles styles;
    if (fib.word6) {
        charsets = ReadFontCharsets(doc, fib);
        styles = ReadStyles(doc, fib);
    }
    const std::vector<ChpRun> runs = ReadChpRuns(doc, table, fib, charsets);
    // The character set of a Word 6 character's font: its run's own, its character style's,
    // its paragraph style's, or the style sheet's standard font.
    auto charsetAt = [&](const ChpRun* run, std::size_t fc) -> int {
        int font = run ? run->font : kNone;
        if (font == kNone && run) font = styles.Font(run->style);
        if (font == kNone) {
            const PapRun* paragraph = FindRun(paragraphs, fc);
            font = styles.Font(paragraph ? paragraph->style : 0);
        }
        if (font == kNone) font = styles.standardFont;
        return static_cast<std::size_t>(font) < charsets.size() ? charsets[font] : sys::ANSI_CHARSET;
    };
    std::vector<std::size_t> fcs;  // the byte offset of each character
    for (const Piece& p : pieces) {
        for (std::uint32_t cp = p.cpStart; cp < p.cpEnd && out.text.size() < fib.ccpText; ++cp) {
            std::size_t at = p.offset + (cp - p.cpStart) * (p.compressed ? 1 : 2);
            const ChpRun* run = FindRun(runs, at);
            char16_t c = p.compressed ? U8(doc, at) : U16(doc, at);
            if (c == kSymbolPlaceholder && run && run->symbol) {
                c = run->symbol;
            } else if (p.compressed) {
                c = fib.word6 ? Word6Char(static_cast<std::uint8_t>(c), charsetAt(run, at))
                              : static_cast<char16_t>(rt::CodePoint1252(static_cast<unsigned char>(c)));
            }
            out.text += c;
            fcs.push_back(at);
        }
    }
    if (out.text.size() < fib.ccpText) {
        why = "text beyond the piece table";
        return false;
    }
    out.marks.assign(out.text.size(), Mark::None);
    out.inTable.assign(out.text.size(), false);
    std::size_t paraStart = 0;
    for (std::size_t i = 0; i < out.text.size(); ++i) {
        char16_t c = out.text[i];
        if (c != kCellMark && c != kParagraphMark && c != 0x0C) continue;
        const PapRun* run = FindRun(paragraphs, fcs[i]);
        // A row of a table inside a cell ends with a paragraph mark of its own, which adds no
        // line to the cell: the inner table's cells are the cell's lines.
        if (c == kParagraphMark && run && run->InnerRowEnd()) continue;
        bool inTable = run && run->inTable;
        if (c != kCellMark) {
            out.marks[i] = Mark::Paragraph;
        } else if (run && run->ttp) {
            out.marks[i] = Mark::RowEnd;
        } else if (inTable) {
            out.marks[i] = Mark::Cell;
        } else {
            bool afterCell = i > 0 && out.marks[i - 1] == Mark::Cell;
            out.marks[i] = afterCell ? Mark::RowEnd : Mark::Cell;
        }
        if (out.marks[i] != Mark::Paragraph) inTable = true;
        std::fill(out.inTable.begin() + paraStart, out.inTable.begin() + i + 1, inTable);
        paraStart = i + 1;
    }
    return true;
}

std::string CleanText(std::u16string_view text) {
    const int codePage = sys::GetACP();
    std::string out;
    // One per open field: still in its code. codesOpen counts those still in their code as
    // fields begin, pass their separator and end, so that a character costs the same however
    // many fields are open (a damaged document may open fields that never end).
    std::vector<bool> inCode;
    std::size_t codesOpen = 0;
    for (char16_t c : text) {
        if (c == kFieldBegin) {
            inCode.push_back(true);
            ++codesOpen;
        } else if (c == kFieldSeparator) {
            if (!inCode.empty() && inCode.back()) {
                inCode.back() = false;
                --codesOpen;
            }
        } else if (c == kFieldEnd) {
            if (!inCode.empty()) {
                if (inCode.back()) --codesOpen;
                inCode.pop_back();
            }
        } else if (codesOpen > 0) {
            continue;
        } else if (c == kLineBreak) {
            out += "\r\n";
        } else if (c >= 32) {
            int b = rt::ByteIn(codePage, c);
            out += b < 0 ? '?' : static_cast<char>(b);
        }
    }
    return out;
}

std::string ContentBeyondText(const Fib& fib, const MainText& text) {
    if (fib.ccpFtn) return "footnotes";
    if (fib.ccpHdd) return "headers or footers";
    if (fib.ccpAtn) return "comments";
    if (fib.ccpEdn) return "endnotes";
    if (fib.ccpTxbx || fib.ccpHdrTxbx) return "text boxes";
    // Word's anchors of pictures (1) and drawn objects (8) in the text.
    if (text.text.find_first_of(u"\x01\x08") != std::u16string::npos) return "pictures or objects";
    return "";
}

std::vector<WordBlock> SplitBlocks(const MainText& t) {
    std::vector<WordBlock> blocks;
    WordBlock* table = nullptr;
    std::vector<std::string> row;
    std::string cell;
    std::size_t start = 0;
    auto closeTable = [&] {
        if (!table) return;
        if (!row.empty()) table->rows.push_back(std::move(row));
        row.clear();
        cell.clear();
        table = nullptr;
    };
    for (std::size_t i = 0; i < t.text.size(); ++i) {
        if (t.marks[i] == Mark::None) continue;
        std::string text = CleanText(std::u16string_view(t.text).substr(start, i - start));
        start = i + 1;
        if (!t.inTable[i]) {
            closeTable();
            blocks.push_back(WordBlock{false, std::move(text), {}});
            continue;
        }
        if (!table) {
            blocks.push_back(WordBlock{true, {}, {}});
            table = &blocks.back();
        }
        if (t.marks[i] == Mark::Paragraph) {
            cell += text + "\r\n";
        } else if (t.marks[i] == Mark::Cell) {
            row.push_back(cell + text);
            cell.clear();
        } else {
            table->rows.push_back(std::move(row));
            row.clear();
            cell.clear();
        }
    }
    closeTable();
    return blocks;
}

bool ReadWordDocument(std::string fileBytes, Fib& fib, MainText& text, std::string& why) {
    auto file = CompoundFile::Parse(std::move(fileBytes), why);
    if (!file) return false;
    auto stream = [&file, &why](const char* name, std::string& out) {
        std::uint32_t entry = file->Find(0, name);
        if (entry == kNoStream || file->Entries()[entry].type != kEntryStream) {
            why = std::string("no \"") + name + "\" stream";
            return false;
        }
        return file->ReadStream(entry, out, why);
    };
    std::string doc, table;
    if (!stream("WordDocument", doc) || !ReadFib(doc, fib, why)) return false;
    if (fib.Encrypted()) {
        why = "the document is encrypted";
        return false;
    }
    if (fib.word6) return ReadMainText(doc, doc, fib, text, why);
    return stream(fib.TableStreamName(), table) && ReadMainText(doc, table, fib, text, why);
}

const WordBlock* FirstTable(const std::vector<WordBlock>& blocks) {
    for (const WordBlock& b : blocks) {
        if (b.isTable && !b.rows.empty()) return &b;
    }
    return nullptr;
}

std::string CellFieldName(std::string_view cell) {
    std::string name;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\r' || cell[i] == '\n') {
            name += ' ';
            if (cell[i] == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n') ++i;
        } else {
            name += cell[i];
        }
    }
    return std::string(rt::TrimRightBlanks(rt::TrimLeftBlanks(name)));
}

}  // namespace stg
