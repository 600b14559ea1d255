// Escaping 16 MB of text for RTF: mostly plain text with the escapes a merge meets (braces,
// backslashes, accented letters, line breaks, TABs). Reported: bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/rtf/escape.h"

namespace {

std::string SampleText(std::size_t size) {
    const std::string record =
        "M\xfcller, J\xfcrgen\tHauptstra\xdf"
        "e 12 {c/o} \\\\server\r\n42 Elm Street\n";
    std::string text;
    text.reserve(size + record.size());
    while (text.size() < size) text += record;
    text.resize(size);
    return text;
}

void BM_Escape16MB(benchmark::State& state) {
    const std::string text = SampleText(16 << 20);
    rtf::EscapeOptions options;
    options.lineBreak = "\\line ";
    std::string out;
    for (auto _ : state) {
        out.clear();
        rtf::AppendEscaped(out, text, options);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Escape16MB)->Unit(benchmark::kMillisecond);

// The same text cut into merge-field values of about 20 bytes, each appended on its own.
void BM_EscapeFields(benchmark::State& state) {
    const std::string text = SampleText(16 << 20);
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (std::size_t i = 0; i < text.size(); i += 20)
            rtf::AppendEscaped(out, std::string_view(text).substr(i, 20));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_EscapeFields)->Unit(benchmark::kMillisecond);

}  // namespace
