#include "platform/rtf/escape.h"

namespace rtf {

void AppendEscaped(std::string&, std::string_view, const EscapeOptions&) {}
std::string Escape(std::string_view text, const EscapeOptions& options) {
    std::string out;
    AppendEscaped(out, text, options);
    return out;
}
std::string Unescape(std::string_view rtf, const UnescapeOptions&) { return std::string(rtf); }

}  // namespace rtf
