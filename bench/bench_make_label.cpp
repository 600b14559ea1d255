// The document builder: sheets of 80, 100 and 1,000 different labels and a whole sheet of merge
// labels. Each benchmark also times (in its thread's CPU time) copying as many bytes as its document holds
// (the floor any builder of that output meets) and reports: "label" (labels per second), "x_copy" (one
// build's time in copies of its output) and "ratio_to_limit" (x_copy over the limit of 50 copies: at most 1
// is within it). The time of the 1,000-label sheet over ten times the 100-label sheet shows whether the work
// is linear in the number of labels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/Products.h"
#include "engine/builder/RTF.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "tests/support/reset_all.h"

namespace {

using namespace kelto;
// The thread's own CPU time, in seconds: a busy machine's other work does not count.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr double kCopyLimit = 50;  // a build may take at most this many copies of its output

// Return-address labels, 4 across and down as many rows as asked.
LabelLayout ReturnAddressSheet(int down) {
    LabelLayout l;
    l.SheetWidth = 8.5f, l.SheetHeight = 11;
    l.LeftMargin = 0.281f, l.TopMargin = 0.5f;
    l.LabelWidth = 1.75f, l.LabelHeight = 0.5f, l.HorzPitch = 2.063f, l.VertPitch = 0.5f;
    l.Across = 4, l.Down = static_cast<std::int16_t>(down);
    l.InnerLeft = l.InnerRight = 0.08f, l.InnerTop = l.InnerBottom = 0.03f;
    l.FontName = FixedText("Arial", kFontNameWidth);
    l.FontSize = 7;
    return l;
}

std::string LabelText(const std::string& words) {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
           "{\\colortbl\\red0\\green0\\blue0 ;\\red255\\green0\\blue0 ;}\r\n\\pard\\plain\\qc\\f0\\fs14\\b " +
           words +
           "\\par\r\n\\ql\\plain\\f1\\fs14\\cf1 1200 Harbour Road\\par\r\n\\plain\\f0\\fs14 Lakeside, ST "
           "01234\\par}";
}

void Prepare(int down) {
    ResetAllState();
    SetResStringQuiet(true);  // no language library here
    gProductFile = "KTUSENG.DAT";
    gLayout = ReturnAddressSheet(down);
    ComputeCenterOffset();
}

// The time of one copy of n bytes, from enough copies to measure.
double CopySeconds(std::size_t n) {
    std::string from(n, 'x'), to(n, ' ');
    const int copies =
        static_cast<int>(std::max<std::size_t>(16, (std::size_t{256} << 20) / std::max<std::size_t>(n, 1)));
    const double t0 = CpuSeconds();
    for (int i = 0; i < copies; ++i) {
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return (CpuSeconds() - t0) / copies;
}

// Builds the document again and again; reports the counters named at the top.
template <typename Build>
void Measure(benchmark::State& state, int labels, Build build) {
    std::size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        std::string doc = build();
        seconds += CpuSeconds() - t0;
        bytes = doc.size();
        benchmark::DoNotOptimize(doc.data());
    }
    const double copies = seconds / static_cast<double>(state.iterations()) / CopySeconds(bytes);
    state.counters["label"] =
        benchmark::Counter(labels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_copy"] = copies;
    state.counters["ratio_to_limit"] = copies / kCopyLimit;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

// A sheet of as many different labels as the argument says (a multiple of 4).
void BM_MakeLabel_DifferentLabels(benchmark::State& state) {
    const int labels = static_cast<int>(state.range(0));
    Prepare(labels / 4);
    gWizPath = 2;
    std::string texts;
    for (int i = 1; i <= labels; ++i)
        texts += LabelText("Sender number " + std::to_string(i)) + std::string(1, '\0');
    Measure(state, labels, [&] { return RTF_MakeLabel(gLayout, "", texts, "", "1", false); });
}
BENCHMARK(BM_MakeLabel_DifferentLabels)->Arg(80)->Arg(100)->Arg(1000);

// One 4 x 20 sheet for the word processor's merge.
void BM_MakeLabel_MergeSheet(benchmark::State& state) {
    Prepare(20);
    gWizPath = 0;
    const std::string text = LabelText("\\'abFirst\\'bb \\'abLast\\'bb") + std::string(1, '\0');
    Measure(state, 80, [&] { return RTF_MakeLabel(gLayout, "", text, "", "1", true); });
}
BENCHMARK(BM_MakeLabel_MergeSheet);

}  // namespace
