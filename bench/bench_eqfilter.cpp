// Full recompute of every channel's curve from the working image, as the
// curve widget does for every shown channel on a repaint, against the plain
// complex-arithmetic reference. run_eqfilter.sh adds the numpy reference.
//
//   bench_eqfilter [benchmark flags] [--eq_dump=PREFIX]
// --eq_dump writes PREFIX.table (the frequencies), PREFIX.image (the working
// image) and PREFIX.totals (the 60 total curves, outputs then inputs) for
// eqfilter_numpy.py to recompute and check.

#include "device/ParameterImage.h"
#include "eq/EQFilter.h"
#include "tests/support/EqReference.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every band off 0 dB and both crossover filters on, types and slopes mixed.
void fillImage()
{
    initParameterImage();
    // Outputs and inputs share these formulas, told apart by the channel number alone. Channel 1,
    // band 2 gets frequency 25 + 37 + 3862 = 3924, bandwidth 69, gain 593 and type 2.
    auto fill = [](EqBandEntry *bands, int count, CrossoverEntry &x, int channel) {
        for (int b = 0; b < count; ++b) {
            bands[b].frequency = quint16(25 + (channel * 37 + b * 1931) % 19000);
            bands[b].bandwidth = quint16((channel * 11 + b * 29) % 296);
            bands[b].gain = quint16(480 + (channel * 7 + b * 53) % 241);
            bands[b].type = quint8(b % 4);
        }
        x.highPassFrequency = quint16(30 + channel * 13);
        x.highPassType = quint8(channel % 3);
        x.highPassSlope = quint8(channel % 8);
        // The low-pass falls as the high-pass rises, but they never cross: at channel 59, the last
        // of the 60, the high-pass is at 797 and the low-pass at 6551.
        x.lowPassFrequency = quint16(19000 - channel * 211);
        x.lowPassType = quint8((channel + 1) % 3);
        x.lowPassSlope = quint8((channel + 3) % 8);
    };
    for (int o = 0; o < kOutputCount; ++o)
        fill(g_workImage.outputs[o].bands, kOutputEqBands, g_workImage.outputs[o].crossover, o);
    // Inputs continue the numbering after the outputs, so they do not repeat the outputs' values.
    for (int i = 0; i < kInputCount; ++i)
        fill(g_workImage.inputs[i].bands, kInputEqBands, g_workImage.inputs[i].crossover, i + kOutputCount);
}

// One filter rebound to each channel, as the curve widget uses its second filter.
void recompute(EQFilter &filter, int mode, int count)
{
    // The order matters: the channel is chosen first, its record is then loaded from the image,
    // and the curve is computed from the loaded values.
    for (int c = 0; c < count; ++c) {
        filter.setChannel(mode, c);
        filter.loadFromImage();
        filter.updateCurve(EQFilter::kAllItems);
        // Uses a result, so the compiler cannot drop the computation as dead code.
        benchmark::DoNotOptimize(filter.totalResponse()[0]);
    }
}

// Goes through the same channels as recompute() but with the reference arithmetic. The buffer must
// hold kPoints values and is overwritten for each channel.
void referenceRecompute(int mode, int count)
{
    double total[EQFilter::kPoints];
    for (int c = 0; c < count; ++c) {
        EqReference::channelTotal(mode, c, total);
        benchmark::DoNotOptimize(total[0]);
    }
}

void BM_EqFilterOutputs(benchmark::State &state)
{
    // Built outside the loop, so constructing the filter is not timed.
    EQFilter filter;
    for (auto _ : state)
        recompute(filter, EQFilter::kOutputMode, kOutputCount);
}

void BM_EqFilterAllChannels(benchmark::State &state)
{
    EQFilter filter;
    for (auto _ : state) {
        recompute(filter, EQFilter::kOutputMode, kOutputCount);
        recompute(filter, EQFilter::kInputMode, kInputCount);
    }
}

// One step of a band drag: that band and the total.
void BM_EqFilterDragOneBand(benchmark::State &state)
{
    EQFilter filter;
    filter.setChannel(EQFilter::kOutputMode, 0);
    filter.loadFromImage();
    // The full update supplies the curves of the other bands, leaving only band 4 and the total to
    // the loop. The image does not change between passes, so each one repeats the same work.
    filter.updateCurve(EQFilter::kAllItems);
    for (auto _ : state) {
        filter.updateCurve(4);
        benchmark::DoNotOptimize(filter.totalResponse()[0]);
    }
}

// Covers the same outputs as BM_EqFilterOutputs, so the two times can be compared directly.
void BM_ReferenceOutputs(benchmark::State &state)
{
    for (auto _ : state)
        referenceRecompute(EQFilter::kOutputMode, kOutputCount);
}

void BM_ReferenceAllChannels(benchmark::State &state)
{
    for (auto _ : state) {
        referenceRecompute(EQFilter::kOutputMode, kOutputCount);
        referenceRecompute(EQFilter::kInputMode, kInputCount);
    }
}

BENCHMARK(BM_EqFilterOutputs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqFilterAllChannels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqFilterDragOneBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceOutputs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceAllChannels)->Unit(benchmark::kMicrosecond);

bool writeFile(const std::string &path, const void *data, size_t size)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose stands on the left of the && so that the file is closed even after a short write. Its
    // result counts too, because buffered data may fail to reach the disk only at this point.
    return std::fclose(f) == 0 && ok;
}

// Needs the filled image, and writes the same image that the curves were computed from.
bool dump(const std::string &prefix)
{
    std::vector<double> totals;
    EQFilter filter;
    auto add = [&](int mode, int count) {
        for (int c = 0; c < count; ++c) {
            filter.setChannel(mode, c);
            filter.loadFromImage();
            filter.updateCurve(EQFilter::kAllItems);
            // The values are copied out because the next channel reuses the filter. Output c
            // starts at c * kPoints, input c at (kOutputCount + c) * kPoints.
            totals.insert(totals.end(), filter.totalResponse(), filter.totalResponse() + EQFilter::kPoints);
        }
    };
    add(EQFilter::kOutputMode, kOutputCount);
    add(EQFilter::kInputMode, kInputCount);
    // The files are raw memory in the machine's own byte order, without a header, so the reader
    // has to know the types and counts. The first failed write skips the rest.
    return writeFile(prefix + ".table", g_frequencyStepTable, sizeof g_frequencyStepTable)
        && writeFile(prefix + ".image", g_workImage.bytes(), sizeof g_workImage)
        && writeFile(prefix + ".totals", totals.data(), totals.size() * sizeof(double));
}

} // namespace

int main(int argc, char **argv)
{
    // Both the dump and the benches read the working image, so it is filled before either.
    fillImage();
    std::vector<char *> args;
    std::string dumpPrefix;
    const char *flag = "--eq_dump=";
    // Takes the bench's own flag out of the list, since the check for unrecognised arguments below
    // would reject it. If it is given twice the last one wins, and an empty prefix means no dump.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            dumpPrefix = argv[i] + std::strlen(flag);
        else
            args.push_back(argv[i]);
    }
    if (!dumpPrefix.empty() && !dump(dumpPrefix)) {
        std::fprintf(stderr, "cannot write %s.*\n", dumpPrefix.c_str());
        return 1;
    }
    int count = int(args.size());
    // Initialize removes the flags it knows and lowers count, so whatever remains besides the
    // program name is unrecognised and ends the run before any bench starts.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
