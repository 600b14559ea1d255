#include "platform/rtf/lines.h"

#include <string_view>

namespace rtf {

bool BlankLines::KeepMark(std::size_t at, std::size_t size) {
    const bool keep = !Blank();
    if (keep) {
        lastMark_ = at;
        lastMarkSize_ = size;
    }
    content_ = field_ = false;
    return keep;
}

void BlankLines::EndText(std::string& out, const Options& syntax) {
    if (Blank() && lastMark_ != std::string::npos && lastMark_ + lastMarkSize_ <= out.size()) {
        const std::size_t after = lastMark_ + lastMarkSize_;
        const bool joins = after < out.size() && JoinsWord(out[after]) &&
                           EndsInOpenWord(std::string_view(out).substr(0, lastMark_), syntax);
        out.replace(lastMark_, lastMarkSize_, joins ? " " : "");
    }
    Restart();
}

void BlankLines::Restart() {
    lastMark_ = std::string::npos;
    content_ = field_ = false;
}

}  // namespace rtf
