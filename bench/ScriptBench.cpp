// Calls across the managed boundary, each beside a direct C++ call through std::function doing the
// same addition: native code calling a managed (int, int) -> int method, and managed code calling a
// native function.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "platform/script/Host.h"
#include "platform/script/Method.h"
#include "tests/platform/script/ScriptTestSupport.h"

namespace {

constexpr int kCallsPerLoop = 10'000;

int Add(int a, int b) {
    return a + b;
}

const Script::Domain& Fixture() {
    static const std::unique_ptr<Script::Domain> domain = [] {
        Script::Host::AddNative<&Add>("Fixture.Native::Add");
        return ScriptTest::FixtureDomain();
    }();
    return *domain;
}

void BM_NativeToManaged(benchmark::State& state) {
    const Script::Method add = *Fixture().FindType("Fixture.Calls")->FindMethod("Add", 2);
    std::vector<Runtime::Value> args{0, 1};
    int sum = 0;
    for (auto _ : state) {
        args[0] = sum;
        sum = add.Invoke({}, args).Cast<int>();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NativeToManaged);

void BM_NativeToManagedReference(benchmark::State& state) {
    std::function<int(int, int)> add = &Add;
    benchmark::DoNotOptimize(add);
    int sum = 0;
    for (auto _ : state) {
        sum = add(sum, 1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NativeToManagedReference);

// Native.Loop calls the native Add kCallsPerLoop times; one call into it per iteration.
void BM_ManagedToNative(benchmark::State& state) {
    const Script::Type native = *Fixture().FindType("Fixture.Native");
    std::vector<Runtime::Value> args{kCallsPerLoop};
    for (auto _ : state) {
        benchmark::DoNotOptimize(native.Invoke("Loop", args));
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_ManagedToNative);

void BM_ManagedToNativeReference(benchmark::State& state) {
    std::function<int(int, int)> add = &Add;
    benchmark::DoNotOptimize(add);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < kCallsPerLoop; ++i) {
            sum = add(sum, i);
            benchmark::DoNotOptimize(sum);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_ManagedToNativeReference);

}  // namespace

BENCHMARK_MAIN();
