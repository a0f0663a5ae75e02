/*
 * A process-wide set holds the generation number of each live store, which a blob reference's
 * debug check consults. A store enters a number when constructed, trades it for a new one at
 * ReleaseAll and withdraws it when destroyed. The mutex guards this set alone, not a store's
 * blocks.
 */
#include "platform/ecs/Blob.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace Ecs {
namespace {

std::mutex& LiveMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_set<uint64_t>& LiveGenerations() {
    static std::unordered_set<uint64_t> live;
    return live;
}

uint64_t NewGeneration() {
    // Starts at 1: an empty reference carries generation 0, which is never handed out.
    static std::atomic<uint64_t> s_next{1};
    const uint64_t generation = s_next.fetch_add(1);
    std::lock_guard lock(LiveMutex());
    LiveGenerations().insert(generation);
    return generation;
}

void EndGeneration(uint64_t generation) {
    std::lock_guard lock(LiveMutex());
    LiveGenerations().erase(generation);
}

}  // namespace

bool Detail::IsBlobGenerationLive(uint64_t generation) {
    std::lock_guard lock(LiveMutex());
    return LiveGenerations().contains(generation);
}

BlobStore::BlobStore() : m_generation(NewGeneration()) {}

BlobStore::~BlobStore() {
    EndGeneration(m_generation);
}

void* BlobStore::Allocate(size_t bytes) {
    // Rounds up to whole aligned units: with 16-byte units, 20 bytes take (20 + 15) / 16 = 2.
    const size_t words = (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    m_blocks.push_back(std::make_unique<std::max_align_t[]>(words));
    return m_blocks.back().get();
}

void BlobStore::ReleaseAll() {
    m_blocks.clear();
    EndGeneration(m_generation);
    m_generation = NewGeneration();
}

}  // namespace Ecs
