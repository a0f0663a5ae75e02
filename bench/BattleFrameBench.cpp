// The client's whole frame (tests/app/frame/FrameBattle.h: its tables, battlefield, game state and system
// list on the worker pool) at 200 and 2,000 units on 1 and 8 workers. Each run times frames 30 to 120
// one by one and reports the median and the slowest, and the CPU time the process spent per frame of
// wall time; the end gives the growth from 200 to 2,000 units on each worker count and the 8-to-1
// ratio at 2,000. No plain reference exists for a whole frame: the 1-worker run is the reference.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "tests/app/frame/FrameBattle.h"

namespace {

constexpr int kFirstFrame = 30;
constexpr int kLastFrame = 120;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct Frames {
    double median = 0.0;
    double slowest = 0.0;
};
// By (units, workers), for the summary.
std::map<std::pair<int, int>, Frames>& Results() {
    static std::map<std::pair<int, int>, Frames> results;
    return results;
}

void BM_BattleFrame(benchmark::State& state) {
    const int units = int(state.range(0));
    const int workers = int(state.range(1));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrix-bench-frame-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::vector<double> times;
    double cpu = 0.0;
    double wall = 0.0;
    {
        FrameBattle battle(folder, units, workers);
        for (int frame = 0; frame < kFirstFrame; ++frame)
            battle.Step();
        for (auto _ : state) {
            const double cpuStart = CpuSeconds();
            for (int frame = kFirstFrame; frame <= kLastFrame; ++frame) {
                const auto start = std::chrono::steady_clock::now();
                battle.Step();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                times.push_back(ms);
                wall += ms * 1e-3;
            }
            cpu += CpuSeconds() - cpuStart;
        }
    }
    std::filesystem::remove_all(folder);
    std::sort(times.begin(), times.end());
    Frames& frames = Results()[{units, workers}];
    frames.median = times[times.size() / 2];
    frames.slowest = times.back();
    state.counters["median_ms"] = frames.median;
    state.counters["slowest_ms"] = frames.slowest;
    state.counters["slowest_per_median"] = frames.slowest / frames.median;
    state.counters["cpu_per_wall"] = cpu / wall;
}

void PrintSummary() {
    const auto& results = Results();
    const auto ratio = [&](std::pair<int, int> a, std::pair<int, int> b) {
        const auto x = results.find(a);
        const auto y = results.find(b);
        return x == results.end() || y == results.end() ? 0.0 : x->second.median / y->second.median;
    };
    for (const int workers : {1, 8})
        std::printf("growth of the median frame from 200 to 2,000 units on %d worker%s: %.1fx\n", workers,
                    workers == 1 ? "" : "s", ratio({2000, workers}, {200, workers}));
    std::printf("2,000 units, 8 workers against 1: %.2fx faster\n", ratio({2000, 1}, {2000, 8}));
}

}  // namespace

BENCHMARK(BM_BattleFrame)
    ->ArgsProduct({{200, 2000}, {1, 8}})
    ->ArgNames({"units", "workers"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
