#include "platform/ecs/WorkerPoolExecutor.h"

#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Ecs;

namespace {

struct Shape {
    int count;
    int batch;
};

TEST(WorkerPoolExecutorTest, EveryItemRunsOnceInRangesOfAtMostTheBatchOneRangeAtATimePerWorker) {
    WorkerPoolExecutor pool(8);
    // One range, a short last range, more ranges than workers, fewer items than workers.
    for (const Shape shape :
         {Shape{1, 1}, Shape{7, 64}, Shape{65, 64}, Shape{1000, 1}, Shape{5, 1}, Shape{100000, 781}}) {
        // Back to back, then after the workers have gone to sleep.
        for (int round = 0; round < 3; ++round) {
            std::vector<std::atomic<int>> hits(size_t(shape.count));
            std::vector<std::atomic<int>> inRange(size_t(pool.WorkerCount()));
            std::mutex mutex;
            std::map<int, std::thread::id> threadOf;
            pool.ParallelFor(shape.count, shape.batch, [&](int worker, int begin, int end) {
                ASSERT_GE(worker, 0);
                ASSERT_LT(worker, pool.WorkerCount());
                EXPECT_EQ(inRange[size_t(worker)].fetch_add(1), 0) << "worker " << worker;
                {
                    const std::lock_guard lock(mutex);
                    const auto [at, made] = threadOf.emplace(worker, std::this_thread::get_id());
                    EXPECT_EQ(at->second, std::this_thread::get_id()) << "worker " << worker;
                }
                EXPECT_LE(end - begin, shape.batch);
                for (int i = begin; i < end; ++i)
                    hits[size_t(i)].fetch_add(1);
                inRange[size_t(worker)].fetch_sub(1);
            });
            for (int i = 0; i < shape.count; ++i)
                ASSERT_EQ(hits[size_t(i)].load(), 1) << shape.count << "/" << shape.batch << " item " << i;
            if (round == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

TEST(WorkerPoolExecutorTest, AJobOfMoreRangesThanASliceCountsRunsEveryItemOnce) {
    // A slice counts its ranges in 20 bits, so 2,100,000 ranges of one item run as three jobs.
    WorkerPoolExecutor pool(8);
    constexpr int kCount = 2'100'000;
    std::vector<std::atomic<uint8_t>> hits(kCount);
    pool.ParallelFor(kCount, 1, [&](int, int begin, int end) {
        ASSERT_EQ(end, begin + 1);
        hits[size_t(begin)].fetch_add(1, std::memory_order_relaxed);
    });
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(hits[size_t(i)].load(), 1) << "item " << i;
}

TEST(WorkerPoolExecutorTest, BackToBackShortJobsRunOnlyTheirOwnItems) {
    // Workers still looking at one job while the next is written must take no range of either by
    // mistake: every job writes its own tag over its own items, and no item beyond its count.
    WorkerPoolExecutor pool(8);
    constexpr int kMaxItems = 40;
    std::vector<std::atomic<int>> tags(kMaxItems);
    for (int job = 1; job <= 3000; ++job) {
        const int count = 2 + job % (kMaxItems - 1);
        pool.ParallelFor(count, 1 + job % 3, [&](int, int begin, int end) {
            for (int i = begin; i < end; ++i)
                tags[size_t(i)].store(job, std::memory_order_relaxed);
        });
        for (int i = 0; i < kMaxItems; ++i) {
            const int tag = tags[size_t(i)].load(std::memory_order_relaxed);
            if (i < count)
                ASSERT_EQ(tag, job) << "job " << job << " item " << i;
            else
                ASSERT_LT(tag, job) << "job " << job << " item " << i;
        }
    }
}

TEST(WorkerPoolExecutorTest, AJobPublishedWhileTheWorkersIdleReachesEveryWorker) {
    // Each range holds its worker until every worker is inside one, so the job only ends at once if
    // no worker missed its start, whether it was spinning, yielding or asleep when it was published.
    constexpr int kWorkers = 4;
    WorkerPoolExecutor pool(kWorkers);
    for (const int gapMs : {0, 0, 1, 5, 20, 0, 5}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        std::atomic<int> inside{0};
        std::atomic<int> timedOut{0};
        pool.ParallelFor(kWorkers, 1, [&](int, int, int) {
            inside.fetch_add(1);
            // A hang guard, not a timing check: a missed wake-up holds a range for good.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (inside.load() < kWorkers) {
                if (std::chrono::steady_clock::now() > giveUp) {
                    timedOut.fetch_add(1);
                    return;
                }
                std::this_thread::yield();
            }
        });
        EXPECT_EQ(timedOut.load(), 0) << "after an idle gap of " << gapMs << " ms";
    }
}

TEST(WorkerPoolExecutorTest, WorkersOfJobsFarApartSleepRatherThanSpin) {
    // Jobs 3 ms apart, as a small battle's rare hand-offs come: workers spinning their full time after
    // each would take more CPU time than the wall time passing; sleeping soon, a small part of it.
    WorkerPoolExecutor pool(8);
    const auto cpuSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    };
    const auto job = [&] { pool.ParallelFor(8, 1, [](int, int, int) {}); };
    for (int i = 0; i < 10; ++i) {
        job();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    const double cpuStart = cpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        job();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    EXPECT_LT(cpuSeconds() - cpuStart, 0.5 * wall);
}

TEST(WorkerPoolExecutorTest, AFailingRangeReachesTheCallerAfterEveryRangeRan) {
    WorkerPoolExecutor pool(4);
    std::atomic<int> ran{0};
    const auto job = [&](int, int begin, int) {
        ran.fetch_add(1);
        if (begin == 10 || begin == 60)
            throw std::runtime_error("range " + std::to_string(begin));
    };
    EXPECT_THROW(pool.ParallelFor(100, 1, job), std::runtime_error);
    EXPECT_EQ(ran.load(), 100);
    ran = 0;
    pool.ParallelFor(100, 1, [&](int, int, int) { ran.fetch_add(1); });
    EXPECT_EQ(ran.load(), 100) << "the pool runs on after a failed job";
}

}  // namespace
