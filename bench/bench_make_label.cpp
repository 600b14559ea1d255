// The document builder: a 4 x 20 sheet of different labels and a whole sheet of merge labels,
// against copying as many bytes as the documents hold. Time per label = the build's time
// divided by its 80 labels (the "label" counter gives labels per second).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/Products.h"
#include "engine/builder/RTF.h"
#include "tests/support/reset_all.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"

namespace {

using namespace kelto;

LabelLayout ReturnAddressSheet() {
    LabelLayout l;
    l.SheetWidth = 8.5f, l.SheetHeight = 11;
    l.LeftMargin = 0.281f, l.TopMargin = 0.5f;
    l.LabelWidth = 1.75f, l.LabelHeight = 0.5f, l.HorzPitch = 2.063f, l.VertPitch = 0.5f;
    l.Across = 4, l.Down = 20;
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

void Prepare() {
    ResetAllState();
    SetResStringQuiet(true);  // no language library here
    gProductFile = "KTUSENG.DAT";
    gLayout = ReturnAddressSheet();
    ComputeCenterOffset();
}

std::size_t gDifferentBytes = 0, gMergeBytes = 0;

void BM_MakeLabel_80DifferentLabels(benchmark::State& state) {
    Prepare();
    gWizPath = 2;
    std::string texts;
    for (int i = 1; i <= 80; ++i)
        texts += LabelText("Sender number " + std::to_string(i)) + std::string(1, '\0');
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string doc = RTF_MakeLabel(gLayout, "", texts, "", "1", false);
        bytes = doc.size();
        benchmark::DoNotOptimize(doc.data());
    }
    gDifferentBytes = bytes;
    state.counters["label"] =
        benchmark::Counter(80.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_MakeLabel_80DifferentLabels);

void BM_MakeLabel_MergeSheet(benchmark::State& state) {
    Prepare();
    gWizPath = 0;
    const std::string text = LabelText("\\'abFirst\\'bb \\'abLast\\'bb") + std::string(1, '\0');
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string doc = RTF_MakeLabel(gLayout, "", text, "", "1", true);
        bytes = doc.size();
        benchmark::DoNotOptimize(doc.data());
    }
    gMergeBytes = bytes;
    state.counters["label"] =
        benchmark::Counter(80.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_MakeLabel_MergeSheet);

// Copying as many bytes as a document holds: the floor any builder of that output meets.
void CopyBytes(benchmark::State& state, std::size_t size) {
    std::string from(size, 'x'), to(size, ' ');
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["label"] =
        benchmark::Counter(80.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(size) * state.iterations());
}

void BM_CopyBytesOfDifferentLabels(benchmark::State& state) {
    if (gDifferentBytes == 0) {
        Prepare();
        gWizPath = 2;
        std::string texts;
        for (int i = 1; i <= 80; ++i)
            texts += LabelText("Sender number " + std::to_string(i)) + std::string(1, '\0');
        gDifferentBytes = RTF_MakeLabel(gLayout, "", texts, "", "1", false).size();
    }
    CopyBytes(state, gDifferentBytes);
}
BENCHMARK(BM_CopyBytesOfDifferentLabels);

void BM_CopyBytesOfMergeSheet(benchmark::State& state) {
    if (gMergeBytes == 0) {
        Prepare();
        gMergeBytes =
            RTF_MakeLabel(gLayout, "", LabelText("\\'abFirst\\'bb") + std::string(1, '\0'), "", "1", true)
                .size();
    }
    CopyBytes(state, gMergeBytes);
}
BENCHMARK(BM_CopyBytesOfMergeSheet);

}  // namespace
