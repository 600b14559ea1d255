// The own merge of a 100,000-record comma file into sheets of 3 x 10 labels, laid out the way
// the document builder hands sheets over. Reported: records per second, and the ratio of the
// merge's time to the time of writing the same output bytes with one buffered write.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/RTF_Data.h"
#include "data/TextDB.h"
#include "engine/builder/RTF_Mrg.h"
#include "platform/runtime/files.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "tests/support/reset_all.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kAcross = 3;
constexpr int kDown = 10;

const std::string kLabel =
    "\\pard\\plain\\qc\\f0\\fs20\\b \\'abFirst\\'bb \\'abLast\\'bb\\par \\ql\\plain\\f1\\fs20 "
    "\\'abStreet\\'bb\\par \\'abCity\\'bb, \\'abState\\'bb  \\'abZip\\'bb\\par";

long MaxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Machine {
    std::string prefix;
    std::string dataFile;
    Machine() {
        prefix = std::filesystem::temp_directory_path() / ("kelto-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(prefix);
        sys::MachineOpen(prefix);
        dataFile = "C:\\bench.csv";
        std::string host = sys::ResolvePath(dataFile);
        std::FILE* f = std::fopen(host.c_str(), "wb");
        std::fputs("First,Last,Street,City,State,Zip\r\n", f);
        for (int i = 0; i < kRecords; ++i) {
            std::fprintf(f, "Ann%d,\"Smith, Jr.\",%d Main St {Apt %d},Spring\xe9ld,CA,%05d\r\n", i, i, i % 90,
                         i % 99999);
        }
        std::fclose(f);
    }
    ~Machine() {
        kelto::ResetAllState();
        sys::MachineClose();
        std::filesystem::remove_all(prefix);
    }
};

// One whole merge; returns the bytes of the output file.
std::int64_t OwnMerge(const std::string& dataFile) {
    using namespace kelto;
    if (RTF_MrgOpen(dataFile) == 0) return 0;
    std::string block = RTF_TextCvtToMrgBlock(kLabel, 0);
    RTF_MrgWrite(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}");
    bool first = true;
    for (;;) {
        std::string sheet;
        for (int r = 0; r < kDown; ++r) {
            sheet += "\\trowd \\trrh1440\\cellx3840\\cellx7680\\cellx11520 ";
            for (int c = 0; c < kAcross; ++c) {
                if (!first) RTF_MrgReadNext();
                first = false;
                sheet += "\\pard\\intbl ";
                sheet += RTF_MrgSubstitute(block);
                sheet += "\\cell ";
            }
            sheet += "\\row ";
        }
        RTF_MrgWrite(sheet);
        if (RTF_MrgEndOfData()) break;
        RTF_MrgWrite(kMrgSectionBreak);
    }
    RTF_MrgWrite("}");
    RTF_MrgCloseOutput();
    std::string out = RTF_MrgOutputPath();
    std::int64_t bytes = rt::FileLen(out);
    RTF_MrgClose();
    return bytes;
}

void BM_OwnMerge(benchmark::State& state) {
    Machine machine;
    double mergeSeconds = 0, writeSeconds = 0;
    std::int64_t bytes = 0;
    long rssBefore = MaxRssKb();
    long rssGrowth = -1;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        bytes = OwnMerge(machine.dataFile);
        auto t1 = std::chrono::steady_clock::now();
        // The high-water mark of the first merge, before the output is read back below.
        if (rssGrowth < 0) rssGrowth = MaxRssKb() - rssBefore;
        mergeSeconds += std::chrono::duration<double>(t1 - t0).count();

        state.PauseTiming();
        // The same bytes, written with one buffered write.
        std::string content = rt::ReadAllBytes(kelto::RTF_MrgOutputPath());
        kelto::RTF_MrgDeleteOutput();
        std::string target = "C:\\copy.rtf";
        auto w0 = std::chrono::steady_clock::now();
        int f = rt::FreeFile();
        rt::FileOpen(f, target, rt::OpenMode::Output);
        rt::PrintText(f, content);
        rt::FileClose(f);
        auto w1 = std::chrono::steady_clock::now();
        writeSeconds += std::chrono::duration<double>(w1 - w0).count();
        rt::Kill(target);
        state.ResumeTiming();
    }
    state.counters["records_per_s"] = benchmark::Counter(
        static_cast<double>(kRecords) * static_cast<double>(state.iterations()) / mergeSeconds);
    state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["ratio_to_one_write"] = mergeSeconds / writeSeconds;
    state.counters["merge_rss_growth_kB"] = static_cast<double>(rssGrowth);
}
BENCHMARK(BM_OwnMerge)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
