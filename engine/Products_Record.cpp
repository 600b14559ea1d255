// The stored form of a product record. Kept free of the rest of the program so that the tool
// that writes the product data files uses the very same layout.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Products.h"

namespace kelto {
namespace {

// The float fields are stored by bit_cast to a 32-bit integer, so the stored bytes are the IEEE
// single-precision pattern; this check stops any build where that would not hold.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

// No sheet, label or font comes near this (inches, or points for the font size).
constexpr float kMaxLength = 1000.0f;

// Appends each field to out_ in call order with no gaps, so PackLayout's order of calls is the
// record layout and must match UnpackLayout's exactly.
class RecordWriter {
public:
    // Integers are written low byte first: I16(-2) goes through uint16 0xFFFE and stores FE FF,
    // and F32(1.0f) stores 00 00 80 3F.
    void I16(std::int16_t v) { Bytes(static_cast<std::uint32_t>(static_cast<std::uint16_t>(v)), 2); }
    void I32(std::int32_t v) { Bytes(static_cast<std::uint32_t>(v), 4); }
    void F32(float v) { Bytes(std::bit_cast<std::uint32_t>(v), 4); }
    // FixedText cuts or space-pads the text to exactly width bytes, so every later field keeps its
    // place whatever this text's length.
    void Text(const std::string& s, std::size_t width) { out_ += FixedText(s, width); }
    std::string Done() { return std::move(out_); }

private:
    void Bytes(std::uint32_t v, int count) {
        for (int i = 0; i < count; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    std::string out_;
};

class RecordReader {
public:
    // The copy is padded with NULs or cut to kProductRecordLength, so a short record reads its
    // missing tail as zeros and NUL text instead of reading past the end.
    explicit RecordReader(std::string_view record) : rec_(record) { rec_.resize(kProductRecordLength, '\0'); }
    std::int16_t I16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(Bytes(2))); }
    std::int32_t I32() { return static_cast<std::int32_t>(Bytes(4)); }
    float F32() { return std::bit_cast<float>(Bytes(4)); }
    // Returns the field as stored, padding included; TrimFixed removes it.
    std::string Text(std::size_t width) {
        std::string s = rec_.substr(at_, width);
        at_ += width;
        return s;
    }

private:
    // Rebuilds the value low byte first, mirroring RecordWriter::Bytes; each byte passes through
    // unsigned char so a byte such as 0xFF is not sign-extended into the upper bits.
    std::uint32_t Bytes(int count) {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(rec_[at_ + i])) << (8 * i);
        at_ += count;
        return v;
    }
    std::string rec_;
    std::size_t at_ = 0;
};

}  // namespace

// FixedText("AB", 4) gives "AB" and two spaces, FixedText("ABCDEF", 4) gives "ABCD", and width 0
// gives "".
std::string FixedText(std::string_view value, std::size_t width) {
    std::string s(value.substr(0, width));
    s.resize(width, ' ');
    return s;
}

std::string TrimFixed(std::string_view field) {
    // The two-character view holds a space and a NUL, since a plain literal would end at the NUL;
    // AB followed by a space and two NULs trims to AB, and a field of only blanks or NULs gives
    // "".
    auto end = field.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string() : std::string(field.substr(0, end + 1));
}

std::string PackLayout(const LabelLayout& l) {
    RecordWriter w;
    w.I32(l.Reserved1);
    w.Text(l.Code, kCodeWidth);
    w.Text(l.Name, kNameWidth);
    w.F32(l.SheetWidth);
    w.F32(l.SheetHeight);
    w.F32(l.LeftMargin);
    w.F32(l.TopMargin);
    w.F32(l.LabelWidth);
    w.F32(l.LabelHeight);
    w.F32(l.HorzPitch);
    w.F32(l.VertPitch);
    w.I16(l.Across);
    w.I16(l.Down);
    w.F32(l.InnerLeft);
    w.F32(l.InnerRight);
    w.F32(l.InnerTop);
    w.F32(l.InnerBottom);
    w.I16(l.Shape);
    w.I16(l.LabelKind);
    w.I16(l.Reserved2);
    w.Text(l.FontName, kFontNameWidth);
    w.F32(l.FontSize);
    w.I16(l.Reserved3);
    w.I16(l.Reserved4);
    w.I16(l.VertCenter);
    w.I16(l.DataFormat);
    w.I16(l.DefaultPath);
    w.I16(l.QuestionBits);
    w.I16(l.Flags);
    w.I16(l.TextCount);
    w.F32(l.PartGap);
    w.I16(l.Reserved5);
    w.I32(l.HelpTopic);
    w.I16(l.ManualFeed);
    w.Text(l.Reserved6, kReserved6Width);
    return w.Done();
}

LabelLayout UnpackLayout(std::string_view record) {
    RecordReader r(record);
    LabelLayout l;
    // Fields are read in exactly PackLayout's order and widths; text fields keep their padding
    // here.
    l.Reserved1 = r.I32();
    l.Code = r.Text(kCodeWidth);
    l.Name = r.Text(kNameWidth);
    l.SheetWidth = r.F32();
    l.SheetHeight = r.F32();
    l.LeftMargin = r.F32();
    l.TopMargin = r.F32();
    l.LabelWidth = r.F32();
    l.LabelHeight = r.F32();
    l.HorzPitch = r.F32();
    l.VertPitch = r.F32();
    l.Across = r.I16();
    l.Down = r.I16();
    l.InnerLeft = r.F32();
    l.InnerRight = r.F32();
    l.InnerTop = r.F32();
    l.InnerBottom = r.F32();
    l.Shape = r.I16();
    l.LabelKind = r.I16();
    l.Reserved2 = r.I16();
    l.FontName = r.Text(kFontNameWidth);
    l.FontSize = r.F32();
    l.Reserved3 = r.I16();
    l.Reserved4 = r.I16();
    l.VertCenter = r.I16();
    l.DataFormat = r.I16();
    l.DefaultPath = r.I16();
    l.QuestionBits = r.I16();
    l.Flags = r.I16();
    l.TextCount = r.I16();
    l.PartGap = r.F32();
    l.Reserved5 = r.I16();
    l.HelpTopic = r.I32();
    l.ManualFeed = r.I16();
    l.Reserved6 = r.Text(kReserved6Width);
    return l;
}

std::string CheckLayoutValues(const LabelLayout& l) {
    // Returns the first problem found as a message, or "" when every value passes; Across 0 gives
    // "Across 0 is outside 1 to 100".
    if (l.Across < 1 || l.Across > 100) return "Across " + std::to_string(l.Across) + " is outside 1 to 100";
    if (l.Down < 1 || l.Down > 100) return "Down " + std::to_string(l.Down) + " is outside 1 to 100";
    struct Named {
        const char* name;
        float value;
    };
    const Named lengths[] = {
        {"SheetWidth", l.SheetWidth}, {"SheetHeight", l.SheetHeight}, {"LeftMargin", l.LeftMargin},
        {"TopMargin", l.TopMargin},   {"LabelWidth", l.LabelWidth},   {"LabelHeight", l.LabelHeight},
        {"HorzPitch", l.HorzPitch},   {"VertPitch", l.VertPitch},     {"InnerLeft", l.InnerLeft},
        {"InnerRight", l.InnerRight}, {"InnerTop", l.InnerTop},       {"InnerBottom", l.InnerBottom},
        {"FontSize", l.FontSize},     {"PartGap", l.PartGap},
    };
    for (const auto& n : lengths) {
        // isfinite is needed because NaN compares false both with 0 and with kMaxLength and would
        // pass both tests; -0.0 counts as not negative.
        if (!std::isfinite(n.value) || n.value < 0)
            return std::string(n.name) + " is negative or not a number";
        // kMaxLength itself is allowed: 1000 passes, 1000.5 does not.
        if (n.value > kMaxLength) return std::string(n.name) + " is beyond any sheet";
    }
    return "";
}

}  // namespace kelto
