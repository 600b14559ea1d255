#include "install/reslib_compile.h"

#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "platform/runtime/text.h"

namespace inst {
namespace {

// Reports "source:line: text" into errors.
class Reporter {
public:
    Reporter(const std::string& source, std::vector<std::string>& errors)
        : source_(source), errors_(errors) {}
    void operator()(int line, const std::string& text) {
        errors_.push_back(source_ + ":" + std::to_string(line) + ": " + text);
        ++count_;
    }
    int count() const { return count_; }

private:
    const std::string& source_;
    std::vector<std::string>& errors_;
    int count_ = 0;
};

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The words of a line, split at the same blanks that make a line blank (so a line that is not
// blank has a first word; other control characters belong to the words).
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool IsCommentOrBlank(const std::string& line) {
    const std::string t = Trim(line);
    return t.empty() || t[0] == '#';
}

// A whole decimal number within [lo, hi], or -1.
long ParseNumber(const std::string& s, long lo, long hi) {
    if (s.empty() || s.size() > 9) return -1;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v < lo || v > hi ? -1 : v;
}

std::string Hex4(char32_t cp) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "U+";
    for (int shift = 12; shift >= 0; shift -= 4) s += digits[(cp >> shift) & 0xF];
    return s;
}

// Decodes the next UTF-8 character of s at i; false for a malformed sequence.
bool NextCodePoint(const std::string& s, std::size_t& i, char32_t& cp) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len;
    if (c < 0x80) {
        cp = c;
        len = 1;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        len = 2;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        len = 3;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        len = 4;
    } else {
        return false;
    }
    if (i + len > s.size()) return false;
    for (int k = 1; k < len; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (d & 0x3F);
    }
    static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
    return true;
}

// The Windows-1252 bytes of one text's source, escapes resolved; "" and a message on a fault.
bool TextBytes(const std::string& source, std::string& out, std::string& fault) {
    out.clear();
    if (IsBlank(source.front()) || IsBlank(source.back())) {
        fault = "a blank or tab at the start or end of a text must be written \\s or \\t";
        return false;
    }
    std::size_t i = 0;
    while (i < source.size()) {
        if (source[i] == '\\') {
            if (i + 1 >= source.size()) {
                fault = "a backslash ends the text; write \\\\ for a backslash";
                return false;
            }
            switch (source[i + 1]) {
                case 'r':
                    out += '\r';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 's':
                    out += ' ';
                    break;
                case '\\':
                    out += '\\';
                    break;
                default:
                    fault = std::string("unknown escape \\") + source[i + 1];
                    return false;
            }
            i += 2;
            continue;
        }
        char32_t cp;
        if (!NextCodePoint(source, i, cp)) {
            fault = "the line is not valid UTF-8";
            return false;
        }
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            fault = "control character " + Hex4(cp) + " in the text; use an escape";
            return false;
        }
        const int b = rt::Byte1252(cp);
        if (b < 0) {
            fault = "character " + Hex4(cp) + " has no Windows-1252 form";
            return false;
        }
        out += static_cast<char>(b);
    }
    return true;
}

void PutLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool CompileTexts(const std::string& utf8, const std::string& sourceName, sys::ResourceSet& set,
                  std::vector<std::string>& errors) {
    Reporter report(sourceName, errors);
    std::set<long> seen;
    const auto lines = SplitLines(utf8);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int lineNo = static_cast<int>(n + 1);
        if (IsCommentOrBlank(line)) continue;
        std::size_t i = 0;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
        const long number = ParseNumber(line.substr(0, i), 1, 65535);
        if (number < 0 || i >= line.size() || !IsBlank(line[i])) {
            report(lineNo, "a text line is a number from 1 to 65535, a tab or blanks, and the text");
            continue;
        }
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) {
            report(lineNo, "text " + std::to_string(number) + " is empty");
            continue;
        }
        std::string bytes, fault;
        if (!TextBytes(line.substr(i), bytes, fault)) {
            report(lineNo, "text " + std::to_string(number) + ": " + fault);
            continue;
        }
        if (bytes.size() > sys::kMaxResourceText) {
            report(lineNo, "text " + std::to_string(number) + " is " + std::to_string(bytes.size()) +
                               " bytes long; a text may have at most " +
                               std::to_string(sys::kMaxResourceText));
            continue;
        }
        if (!seen.insert(number).second || set.texts.count(static_cast<std::uint32_t>(number))) {
            report(lineNo, "text " + std::to_string(number) + " is given twice");
            continue;
        }
        set.texts[static_cast<std::uint32_t>(number)] = bytes;
    }
    return report.count() == 0;
}

std::string MakeBmp(int width, int height, const std::vector<std::uint32_t>& palette,
                    const std::vector<unsigned char>& pixels) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
    const std::uint32_t offBits = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
    std::string bmp = "BM";
    PutLe(bmp, offBits + imageSize, 4);  // file size
    PutLe(bmp, 0, 4);                    // reserved
    PutLe(bmp, offBits, 4);
    PutLe(bmp, 40, 4);  // information header size
    PutLe(bmp, static_cast<std::uint32_t>(width), 4);
    PutLe(bmp, static_cast<std::uint32_t>(height), 4);  // positive: rows from the bottom
    PutLe(bmp, 1, 2);                                   // planes
    PutLe(bmp, 8, 2);                                   // bits per pixel
    PutLe(bmp, 0, 4);                                   // no compression
    PutLe(bmp, imageSize, 4);
    PutLe(bmp, 2835, 4);  // 72 dots per inch
    PutLe(bmp, 2835, 4);
    PutLe(bmp, static_cast<std::uint32_t>(palette.size()), 4);  // colours used
    PutLe(bmp, 0, 4);                                           // all colours important
    for (std::uint32_t rgb : palette) {
        bmp.push_back(static_cast<char>(rgb & 0xFF));          // blue
        bmp.push_back(static_cast<char>((rgb >> 8) & 0xFF));   // green
        bmp.push_back(static_cast<char>((rgb >> 16) & 0xFF));  // red
        bmp.push_back('\0');
    }
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) bmp.push_back(static_cast<char>(pixels[row + x]));
        for (std::uint32_t pad = static_cast<std::uint32_t>(width); pad < stride; ++pad) bmp.push_back('\0');
    }
    return bmp;
}

bool CompileBitmap(const std::string& utf8, const std::string& sourceName, sys::ResourceSet& set,
                   std::vector<std::string>& errors) {
    Reporter report(sourceName, errors);
    long number = -1;
    long cellCount = -1, cellWidth = 0, cellHeight = 0;
    std::map<char, unsigned char> colourIndex;
    std::vector<std::uint32_t> palette;
    std::vector<unsigned char> pixels;
    std::set<long> drawnCells;

    const auto lines = SplitLines(utf8);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n + 1);
        if (IsCommentOrBlank(lines[n])) continue;
        const auto words = Words(lines[n]);
        const std::string& keyword = words[0];
        if (keyword == "bitmap") {
            if (number >= 0 || words.size() != 2 || (number = ParseNumber(words[1], 1, 65535)) < 0) {
                report(lineNo, "write \"bitmap <number>\" once, with a number from 1 to 65535");
                return false;
            }
        } else if (keyword == "cells") {
            if (cellCount >= 0 || words.size() != 4 || (cellCount = ParseNumber(words[1], 1, 256)) < 0 ||
                (cellWidth = ParseNumber(words[2], 1, 256)) < 0 ||
                (cellHeight = ParseNumber(words[3], 1, 256)) < 0) {
                report(lineNo, "write \"cells <count> <width> <height>\" once, each from 1 to 256");
                return false;
            }
        } else if (keyword == "colour") {
            const bool sound = words.size() == 3 && words[1].size() == 1 && words[1][0] != '#' &&
                               static_cast<unsigned char>(words[1][0]) < 0x80 && words[2].size() == 6 &&
                               words[2].find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            if (!sound) {
                report(lineNo, "write \"colour <character> <RRGGBB>\"; the character may not be #");
                return false;
            }
            const char ch = words[1][0];
            if (colourIndex.count(ch) || palette.size() >= 256) {
                report(lineNo, std::string("colour '") + ch + "' is given twice, or there are more than 256");
                return false;
            }
            colourIndex[ch] = static_cast<unsigned char>(palette.size());
            palette.push_back(static_cast<std::uint32_t>(std::stoul(words[2], nullptr, 16)));
        } else if (keyword == "cell") {
            const long index = words.size() >= 2 ? ParseNumber(words[1], 0, 255) : -1;
            if (number < 0 || cellCount < 0 || palette.empty()) {
                report(lineNo, "\"bitmap\", \"cells\" and the colours come before the first cell");
                return false;
            }
            if (index < 0 || index >= cellCount || !drawnCells.insert(index).second) {
                report(lineNo, "a cell index must lie within the cell count and be drawn once");
                return false;
            }
            if (pixels.empty())
                pixels.assign(static_cast<std::size_t>(cellCount * cellWidth * cellHeight), 0);
            for (long y = 0; y < cellHeight; ++y) {
                ++n;
                const int rowLine = static_cast<int>(n + 1);
                if (n >= lines.size() || static_cast<long>(lines[n].size()) != cellWidth) {
                    report(rowLine, "cell " + std::to_string(index) + " needs " + std::to_string(cellHeight) +
                                        " rows of " + std::to_string(cellWidth) + " characters");
                    return false;
                }
                for (long x = 0; x < cellWidth; ++x) {
                    const auto c = colourIndex.find(lines[n][x]);
                    if (c == colourIndex.end()) {
                        report(rowLine, std::string("no colour is given for '") + lines[n][x] + "'");
                        return false;
                    }
                    pixels[static_cast<std::size_t>(y * cellCount * cellWidth + index * cellWidth + x)] =
                        c->second;
                }
            }
        } else {
            report(lineNo, "unknown line \"" + keyword + "\"");
            return false;
        }
    }
    if (number < 0 || cellCount < 0 || palette.empty()) {
        report(static_cast<int>(lines.size()),
               "a bitmap needs \"bitmap\", \"cells\" and at least one colour");
        return false;
    }
    if (set.bitmaps.count(static_cast<std::uint32_t>(number))) {
        report(1, "bitmap " + std::to_string(number) + " is given twice");
        return false;
    }
    if (pixels.empty()) pixels.assign(static_cast<std::size_t>(cellCount * cellWidth * cellHeight), 0);
    set.bitmaps[static_cast<std::uint32_t>(number)] =
        MakeBmp(static_cast<int>(cellCount * cellWidth), static_cast<int>(cellHeight), palette, pixels);
    return true;
}

int VirtualKeyCode(const std::string& name) {
    const std::string key = rt::UCase(name);
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9')))
        return key[0];
    if (key.size() >= 2 && key[0] == 'F') {
        const long f = ParseNumber(key.substr(1), 1, 24);
        if (f > 0) return 0x70 + static_cast<int>(f) - 1;
    }
    static const std::map<std::string, int> named = {
        {"BACKSPACE", 0x08}, {"BACK", 0x08},   {"TAB", 0x09},    {"ENTER", 0x0D},  {"RETURN", 0x0D},
        {"ESCAPE", 0x1B},    {"ESC", 0x1B},    {"SPACE", 0x20},  {"PAGEUP", 0x21}, {"PAGEDOWN", 0x22},
        {"END", 0x23},       {"HOME", 0x24},   {"LEFT", 0x25},   {"UP", 0x26},     {"RIGHT", 0x27},
        {"DOWN", 0x28},      {"INSERT", 0x2D}, {"DELETE", 0x2E}, {"DEL", 0x2E},
    };
    const auto it = named.find(key);
    return it == named.end() ? 0 : it->second;
}

bool CompileAccelerators(const std::string& utf8, const std::string& sourceName, sys::ResourceSet& set,
                         std::vector<std::string>& errors) {
    Reporter report(sourceName, errors);
    std::string table;
    std::vector<sys::Accel> entries;
    std::set<std::pair<std::uint16_t, std::uint16_t>> keys;
    const auto lines = SplitLines(utf8);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n + 1);
        const std::string line = lines[n].substr(0, lines[n].find('#'));
        if (Trim(line).empty()) continue;
        const auto words = Words(line);
        if (words[0] == "table") {
            if (!table.empty() || words.size() != 2) {
                report(lineNo, "write \"table <name>\" once, before the entries");
                return false;
            }
            table = words[1];
            continue;
        }
        if (table.empty()) {
            report(lineNo, "the entries follow \"table <name>\"");
            return false;
        }
        const long cmd = words.size() == 2 ? ParseNumber(words[1], 1, 65535) : -1;
        if (cmd < 0) {
            report(lineNo, "an entry is \"<keys> <command id>\" with an id from 1 to 65535");
            continue;
        }
        std::uint16_t flags = sys::FVIRTKEY;
        int key = 0;
        bool sound = true;
        std::size_t start = 0;
        const std::string& keysText = words[0];
        while (start <= keysText.size()) {
            const std::size_t plus = keysText.find('+', start);
            const std::string part =
                keysText.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            const std::string upper = rt::UCase(part);
            const bool last = plus == std::string::npos;
            if (!last && upper == "CTRL") {
                flags |= sys::FCONTROL;
            } else if (!last && upper == "SHIFT") {
                flags |= sys::FSHIFT;
            } else if (!last && upper == "ALT") {
                flags |= sys::FALT;
            } else if (last) {
                key = VirtualKeyCode(part);
            } else {
                sound = false;
            }
            if (last) break;
            start = plus + 1;
        }
        if (!sound || key == 0) {
            report(lineNo, "unknown keys \"" + keysText + "\"");
            continue;
        }
        if (!keys.insert({flags, static_cast<std::uint16_t>(key)}).second) {
            report(lineNo, "the keys \"" + keysText + "\" are given twice");
            continue;
        }
        entries.push_back(
            sys::Accel{flags, static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(cmd)});
    }
    if (report.count() > 0) return false;
    if (table.empty() || entries.empty()) {
        report(static_cast<int>(lines.size()),
               "an accelerator table needs \"table <name>\" and at least one entry");
        return false;
    }
    for (const auto& [name, list] : set.accelerators) {
        if (rt::EqualNoCase(name, table)) {
            report(1, "accelerator table " + table + " is given twice");
            return false;
        }
    }
    set.accelerators[table] = entries;
    return true;
}

}  // namespace inst
