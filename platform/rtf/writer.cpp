#include "platform/rtf/writer.h"

namespace rtf {

Writer::Writer(std::string& out, EscapeOptions textOptions) : out_(out), textOptions_(textOptions) {}
Writer::~Writer() { Finish(); }
void Writer::OpenGroup() {}
void Writer::CloseGroup() {}
void Writer::Word(std::string_view) {}
void Writer::Word(std::string_view, std::int32_t) {}
void Writer::Symbol(char) {}
void Writer::Text(std::string_view) {}
void Writer::Raw(std::string_view) {}
void Writer::LineEnd() {}
void Writer::Finish() {}
void Writer::BeforeText(std::size_t) {}
void Writer::CloseTo(int) {}
Writer::Group::Group(Writer& w) : w_(w), outer_(w.Depth()) {}
Writer::Group::~Group() {}

}  // namespace rtf
