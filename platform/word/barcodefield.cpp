#include "platform/word/barcodefield.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/rtf/token.h"
#include "platform/word/internal.h"

namespace word::detail {

namespace {

// Five bars a digit, the first bar in bit 4; 1 = full bar.
constexpr std::array<std::uint8_t, 10> kDigitBars = {0b11000, 0b00011, 0b00101, 0b00110, 0b01001,
                                                     0b01010, 0b01100, 0b10001, 0b10010, 0b10100};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(std::string_view s) {
    for (char c : s) {
        if (!IsDigit(c)) return false;
    }
    return true;
}
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v'; }

// A metafile's bytes, little-endian words.
class Metafile {
public:
    void Record(std::uint16_t function, const std::vector<std::int16_t>& params) {
        const std::size_t words = 3 + params.size();
        Put32(static_cast<std::uint32_t>(words));
        Put16(function);
        for (std::int16_t p : params) Put16(static_cast<std::uint16_t>(p));
        maxRecord_ = std::max(maxRecord_, words);
    }
    // The header followed by the records and the end record.
    std::string Finish(std::uint16_t objects) {
        Record(0x0000, {});
        std::string records = std::move(bytes_);
        bytes_.clear();
        Put16(1);       // in memory
        Put16(9);       // header words
        Put16(0x0300);  // version
        Put32(static_cast<std::uint32_t>(9 + records.size() / 2));
        Put16(objects);
        Put32(static_cast<std::uint32_t>(maxRecord_));
        Put16(0);
        return bytes_ + records;
    }

private:
    std::string bytes_;
    std::size_t maxRecord_ = 0;
    void Put16(std::uint16_t v) {
        bytes_.push_back(static_cast<char>(v & 0xFF));
        bytes_.push_back(static_cast<char>(v >> 8));
    }
    void Put32(std::uint32_t v) {
        Put16(static_cast<std::uint16_t>(v & 0xFFFF));
        Put16(static_cast<std::uint16_t>(v >> 16));
    }
};

// The full (true) and half bars of the code, frame bars included.
std::vector<bool> Bars(const std::string& digits) {
    std::vector<bool> bars{true};
    for (char c : digits) {
        const int pattern = kDigitBars[static_cast<std::size_t>(c - '0')];
        for (int bit = 4; bit >= 0; --bit) bars.push_back(((pattern >> bit) & 1) != 0);
    }
    bars.push_back(true);
    return bars;
}

// The quoted address of a BARCODE instruction, and whether the "\u" switch follows it.
struct BarcodeInstruction {
    std::string address;
    bool postal = false;
};

BarcodeInstruction ReadBarcode(const std::string& instruction) {
    BarcodeInstruction b;
    std::size_t rest = instruction.find_first_of(" \t\"\\", instruction.find_first_not_of(" \t"));
    if (rest == std::string::npos) return b;
    const std::size_t quote = instruction.find('"', rest);
    if (quote != std::string::npos) {
        // Up to the closing quote; a backslash takes the character after it as it is ("\"", "\\").
        std::size_t at = quote + 1;
        for (; at < instruction.size() && instruction[at] != '"'; ++at) {
            if (instruction[at] == '\\' && at + 1 < instruction.size()) ++at;
            b.address += instruction[at];
        }
        rest = std::min(at + 1, instruction.size());
    }
    for (std::size_t at = instruction.find('\\', rest); at != std::string::npos;
         at = instruction.find('\\', at + 1)) {
        if (at + 1 < instruction.size() && instruction[at + 1] == 'u' &&
            (at + 2 == instruction.size() || IsBlank(instruction[at + 2]))) {
            b.postal = true;
        }
    }
    return b;
}

}  // namespace

std::string PostnetZip(std::string_view address) {
    std::size_t end = address.size();
    while (end > 0 && IsBlank(address[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !IsBlank(address[start - 1])) --start;
    const std::string_view word = address.substr(start, end - start);
    if ((word.size() == 5 || word.size() == 9) && AllDigits(word)) return std::string(word);
    if (word.size() == 10 && word[5] == '-' && AllDigits(word.substr(0, 5)) && AllDigits(word.substr(6))) {
        return std::string(word.substr(0, 5)) + std::string(word.substr(6));
    }
    return "";
}

std::string PostnetWithCheckDigit(const std::string& digits) {
    int sum = 0;
    for (char c : digits) sum += c - '0';
    return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string PostnetPicture(const std::string& digitsWithCheck) {
    if (digitsWithCheck.empty()) return "";
    const std::vector<bool> bars = Bars(digitsWithCheck);
    const int width = static_cast<int>(bars.size() - 1) * kPostnetPitch + kPostnetBarWidth;
    Metafile wmf;
    wmf.Record(0x0103, {8});                                                     // SetMapMode: anisotropic
    wmf.Record(0x020B, {0, 0});                                                  // SetWindowOrg
    wmf.Record(0x020C, {kPostnetFullHeight, static_cast<std::int16_t>(width)});  // SetWindowExt
    wmf.Record(0x02FC, {0, 0, 0, 0});     // CreateBrushIndirect: solid black
    wmf.Record(0x012D, {0});              // SelectObject
    wmf.Record(0x02FA, {5, 0, 0, 0, 0});  // CreatePenIndirect: no outline
    wmf.Record(0x012D, {1});              // SelectObject
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int left = static_cast<int>(i) * kPostnetPitch;
        const int top = bars[i] ? 0 : kPostnetFullHeight - kPostnetHalfHeight;
        wmf.Record(0x041B,
                   {kPostnetFullHeight, static_cast<std::int16_t>(left + kPostnetBarWidth),  // Rectangle
                    static_cast<std::int16_t>(top), static_cast<std::int16_t>(left)});
    }
    const std::string bytes = wmf.Finish(2);
    // Sizes: \picw and \pich in hundredths of a millimetre, the goals in twips.
    std::string out = "{\\pict\\wmetafile8\\picw" + std::to_string(width * 254 / 100) + "\\pich" +
                      std::to_string(kPostnetFullHeight * 254 / 100) + "\\picwgoal" +
                      std::to_string(width * 144 / 100) + "\\pichgoal" +
                      std::to_string(kPostnetFullHeight * 144 / 100) + " ";
    static const char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 64 == 0) out += "\r\n";
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out + "}";
}

std::string FillBarcodeResults(std::string_view body) {
    std::string out;
    rtf::Tokenizer tok(body);
    for (rtf::Token t = tok.Next(); t.kind != rtf::TokenKind::End; t = tok.Next()) {
        if (t.kind == rtf::TokenKind::GroupOpen && tok.Peek().IsWord("field")) {
            const std::size_t close = rtf::GroupEnd(body, t.begin);
            const std::size_t at = close == rtf::npos ? rtf::npos : rtf::FindWord(body, "fldinst", t.begin);
            if (at != rtf::npos && at < close) {
                const std::string instruction = FieldInstruction(body, t.begin, close);
                const BarcodeInstruction barcode = ReadBarcode(instruction);
                const std::size_t instOpen = body.rfind('{', at);
                const std::size_t instClose = rtf::GroupEnd(body, instOpen);
                if (FieldKind(instruction) == "BARCODE" && barcode.postal && instOpen > t.begin &&
                    instClose != rtf::npos && instClose < close) {
                    const std::string zip = PostnetZip(barcode.address);
                    out.append(body.substr(t.begin, instClose + 1 - t.begin));
                    out += "{\\fldrslt ";
                    if (!zip.empty()) out += PostnetPicture(PostnetWithCheckDigit(zip));
                    out += "}}";
                    tok.Seek(close + 1);
                    continue;
                }
            }
        }
        out.append(body.substr(t.begin, t.size()));
    }
    return out;
}

Content WithBarcodeResults(const Content& content) {
    return Content::FromRtf("{\\rtf1" + content.Prolog() + FillBarcodeResults(content.Body()) + "}");
}

}  // namespace word::detail

namespace word {

std::vector<bool> PostnetBars(const std::string& instruction) {
    if (detail::FieldKind(instruction) != "BARCODE") return {};
    const detail::BarcodeInstruction barcode = detail::ReadBarcode(instruction);
    const std::string zip = barcode.postal ? detail::PostnetZip(barcode.address) : "";
    return zip.empty() ? std::vector<bool>{} : detail::Bars(detail::PostnetWithCheckDigit(zip));
}

}  // namespace word
