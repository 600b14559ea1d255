// mkproducts: turns a readable product table into a binary product data file.
//
//   mkproducts <table.tsv> <output.DAT>
//
// The table is UTF-8 text, fields separated by tabs. Blank lines and lines starting with "#"
// are comments. "@Code" and "@Name" lines give the header record's code and name. The first
// other line names the columns: every LabelLayout field but the reserved ones (which may be
// given too); each further line is one product, in file order. Lengths are inches, the font
// size points. The output is written whole to a temporary file and then put in place, so a
// failed run never leaves a half-written file behind.
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Products.h"
#include "platform/runtime/text.h"
#include "platform/system/machine.h"

using kelto::LabelLayout;

namespace {

struct TableError {
    std::string message;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string::size_type from = 0;
    while (true) {
        auto at = line.find('\t', from);
        out.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out;
}

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \r");
    return s.substr(b, e - b + 1);
}

float ParseFloat(const std::string& name, const std::string& text) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        throw TableError{name + ": \"" + text + "\" is not a number"};
    return v;
}

long ParseInt(const std::string& name, const std::string& text, long lo, long hi) {
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw TableError{name + ": \"" + text + "\" is not a whole number"};
    if (v < lo || v > hi)
        throw TableError{name + ": " + text + " is outside " + std::to_string(lo) + " to " +
                         std::to_string(hi)};
    return v;
}

// A text of the table as the program's Windows-1252 bytes, refused when it does not fit.
std::string ParseText(const std::string& name, const std::string& text, std::size_t width, bool required) {
    std::string ansi = rt::FromUtf8(text);
    if (ansi.find('?') != std::string::npos && text.find('?') == std::string::npos)
        throw TableError{name + ": \"" + text + "\" has characters outside Windows-1252"};
    if (ansi.size() > width)
        throw TableError{name + ": \"" + text + "\" is longer than " + std::to_string(width) + " bytes"};
    if (required && ansi.empty()) throw TableError{name + " is empty"};
    for (char c : ansi) {
        if (static_cast<unsigned char>(c) < 0x20) throw TableError{name + " holds a control character"};
    }
    return kelto::FixedText(ansi, width);
}

using Setter = void (*)(LabelLayout&, const std::string& name, const std::string& text);

#define KP_FLOAT(field)                                                                                     \
    {                                                                                                       \
#field,                                                                                             \
            [](LabelLayout & l, const std::string& n, const std::string& t) { l.field = ParseFloat(n, t); } \
    }
#define KP_INT(field, lo, hi)                                                                              \
    {                                                                                                      \
#field,                                                                                            \
            [](LabelLayout & l, const std::string& n,                                                      \
               const std::string& t) { l.field = static_cast<decltype(l.field)>(ParseInt(n, t, lo, hi)); } \
    }

const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> setters = {
        {"Code", [](LabelLayout& l, const std::string& n,
                    const std::string& t) { l.Code = ParseText(n, t, kelto::kCodeWidth, true); }},
        {"Name", [](LabelLayout& l, const std::string& n,
                    const std::string& t) { l.Name = ParseText(n, t, kelto::kNameWidth, true); }},
        {"FontName",
         [](LabelLayout& l, const std::string& n, const std::string& t) {
             if (t.find_first_of("{};\\") != std::string::npos)
                 throw TableError{n + ": \"" + t + "\" is no font face"};
             l.FontName = ParseText(n, t, kelto::kFontNameWidth, true);
         }},
        {"Reserved6",
         [](LabelLayout& l, const std::string& n, const std::string& t) {
             l.Reserved6 = ParseText(n, t, kelto::kReserved6Width, false);
         }},
        KP_FLOAT(SheetWidth),
        KP_FLOAT(SheetHeight),
        KP_FLOAT(LeftMargin),
        KP_FLOAT(TopMargin),
        KP_FLOAT(LabelWidth),
        KP_FLOAT(LabelHeight),
        KP_FLOAT(HorzPitch),
        KP_FLOAT(VertPitch),
        KP_FLOAT(InnerLeft),
        KP_FLOAT(InnerRight),
        KP_FLOAT(InnerTop),
        KP_FLOAT(InnerBottom),
        KP_FLOAT(FontSize),
        KP_FLOAT(PartGap),
        KP_INT(Across, 1, 100),
        KP_INT(Down, 1, 100),
        KP_INT(Shape, 0, 2),
        KP_INT(LabelKind, 0, 6),
        KP_INT(VertCenter, 0, 1),
        KP_INT(DataFormat, 0, 39),
        KP_INT(DefaultPath, 1, 5),
        KP_INT(QuestionBits, 0, 31),
        KP_INT(Flags, 0, 31),
        KP_INT(TextCount, 0, 100),
        KP_INT(HelpTopic, 0, 2147483647L),
        KP_INT(ManualFeed, 0, 1),
        KP_INT(Reserved1, -2147483647L - 1, 2147483647L),
        KP_INT(Reserved2, -32768, 32767),
        KP_INT(Reserved3, -32768, 32767),
        KP_INT(Reserved4, -32768, 32767),
        KP_INT(Reserved5, -32768, 32767),
    };
    return setters;
}

#undef KP_FLOAT
#undef KP_INT

bool IsReserved(const std::string& name) { return name.rfind("Reserved", 0) == 0; }

// The checks of a sheet that the reader's value check does not make.
void CheckGeometry(const LabelLayout& l) {
    std::string why = kelto::CheckLayoutValues(l);
    if (!why.empty()) throw TableError{why};
    const float slack = 0.002f;
    if (l.FontSize < 4 || l.FontSize > 72) throw TableError{"FontSize is outside 4 to 72 points"};
    if (l.LabelWidth <= 0 || l.LabelHeight <= 0) throw TableError{"the label has no size"};
    if (l.Across > 1 && l.HorzPitch + slack < l.LabelWidth) throw TableError{"HorzPitch is below LabelWidth"};
    if (l.Down > 1 && l.VertPitch + slack < l.LabelHeight) throw TableError{"VertPitch is below LabelHeight"};
    if (l.LeftMargin + (l.Across - 1) * l.HorzPitch + l.LabelWidth > l.SheetWidth + slack)
        throw TableError{"the labels run past the sheet's right edge"};
    if (l.TopMargin + (l.Down - 1) * l.VertPitch + l.LabelHeight > l.SheetHeight + slack)
        throw TableError{"the labels run past the sheet's bottom edge"};
    if (l.InnerLeft + l.InnerRight >= l.LabelWidth) throw TableError{"the inner margins leave no width"};
    if (l.InnerTop + l.InnerBottom + l.PartGap >= l.LabelHeight)
        throw TableError{"the inner margins leave no height"};
}

std::vector<std::string> ReadTable(const std::string& tablePath) {
    std::ifstream in(tablePath, std::ios::binary);
    if (!in) throw TableError{"cannot read " + tablePath};

    LabelLayout header;
    bool haveCode = false, haveName = false;
    std::vector<std::string> columns;
    std::vector<std::string> records;
    std::set<std::string> codes;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Trim(line).empty() || line[0] == '#') continue;
        auto cells = SplitTabs(line);
        try {
            if (line[0] == '@') {
                if (cells.size() != 2) throw TableError{"a header line is a name and one value"};
                if (cells[0] == "@Code") {
                    header.Code = ParseText("@Code", Trim(cells[1]), kelto::kCodeWidth, true);
                    haveCode = true;
                } else if (cells[0] == "@Name") {
                    header.Name = ParseText("@Name", Trim(cells[1]), kelto::kNameWidth, true);
                    haveName = true;
                } else {
                    throw TableError{"unknown header line " + cells[0]};
                }
                continue;
            }
            if (columns.empty()) {
                std::set<std::string> seen;
                for (auto& c : cells) {
                    c = Trim(c);
                    if (!Setters().count(c)) throw TableError{"unknown column \"" + c + "\""};
                    if (!seen.insert(c).second) throw TableError{"column \"" + c + "\" appears twice"};
                }
                for (const auto& [name, setter] : Setters()) {
                    if (!IsReserved(name) && !seen.count(name))
                        throw TableError{"column \"" + name + "\" is missing"};
                }
                columns = cells;
                continue;
            }
            if (cells.size() != columns.size())
                throw TableError{std::to_string(cells.size()) + " fields where the header names " +
                                 std::to_string(columns.size())};
            LabelLayout product;
            for (std::size_t i = 0; i < cells.size(); ++i)
                Setters().at(columns[i])(product, columns[i], Trim(cells[i]));
            CheckGeometry(product);
            std::string code = kelto::TrimFixed(product.Code);
            if (!codes.insert(code).second) throw TableError{"product code " + code + " appears twice"};
            records.push_back(kelto::PackLayout(product));
        } catch (const TableError& e) {
            throw TableError{tablePath + ":" + std::to_string(lineNo) + ": " + e.message};
        }
    }
    if (!haveCode || !haveName)
        throw TableError{tablePath + ": the @Code and @Name header lines are required"};
    if (kelto::TrimFixed(header.Code).rfind("3.", 0) != 0)
        throw TableError{tablePath + ": @Code must begin with \"3.\""};
    if (header.Name.find("Kelto Pellaren") == std::string::npos)
        throw TableError{tablePath + ": @Name must hold \"Kelto Pellaren\""};
    if (records.empty()) throw TableError{tablePath + ": no products"};
    records.insert(records.begin(), kelto::PackLayout(header));
    return records;
}

void WriteFileWhole(const std::string& path, const std::vector<std::string>& records) {
    std::string bytes;
    for (const auto& r : records) bytes += r;
    if (!sys::ReplaceHostFile(path, bytes)) throw TableError{"cannot write " + path};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkproducts <table.tsv> <output.DAT>\n";
        return 2;
    }
    try {
        auto records = ReadTable(argv[1]);
        WriteFileWhole(argv[2], records);
        std::cout << "mkproducts: " << argv[2] << ": " << records.size() - 1 << " products\n";
    } catch (const TableError& e) {
        std::cerr << "mkproducts: " << e.message << "\n";
        return 1;
    }
    return 0;
}
