#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/ComponentCatalogue.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EntityStore.h"
#include "platform/ecs/TypeRegistry.h"
#include "tests/app/frame/FrameBattle.h"

// Which bytes of each battle type its default constructor leaves unwritten (padding, mostly): a value
// copied from a worker's stack carries whatever lay there, so the comparison skips them. The battle's
// catalogue is read again with each entry building its type's mask in place of registering it.
namespace FramePadding {

inline std::map<std::string, std::vector<bool>>& Masks() {
    static std::map<std::string, std::vector<bool>> masks;
    return masks;
}

template <class T>
std::vector<std::byte> Constructed(std::byte fill) {
    alignas(T) std::byte storage[sizeof(T)];
    std::memset(storage, int(fill), sizeof(T));
    asm volatile("" : : "r"(storage) : "memory");
    new (storage) T;
    asm volatile("" : : "r"(storage) : "memory");
    std::vector<std::byte> bytes(storage, storage + sizeof(T));
    std::launder(reinterpret_cast<T*>(storage))->~T();
    return bytes;
}

template <class T>
void Probe(const char* name) {
    if constexpr (!std::is_empty_v<T>) {
        const std::vector<std::byte> zeros = Constructed<T>(std::byte{0});
        const std::vector<std::byte> ones = Constructed<T>(std::byte{0xFF});
        std::vector<bool> mask(sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i)
            mask[i] = zeros[i] != ones[i];
        Masks()[name] = std::move(mask);
    }
}

#undef ECS_COMPONENT
#undef ECS_BUFFER_ELEMENT
#define ECS_COMPONENT(Type, ...) ::FramePadding::Probe<Type>(#Type)
#define ECS_BUFFER_ELEMENT(Type, ...) ::FramePadding::Probe<Type>(#Type)
#include "battle/world/ComponentCatalogue.cpp"  // NOLINT: read again for its list of types
#undef ECS_COMPONENT
#undef ECS_BUFFER_ELEMENT

}  // namespace FramePadding

namespace {

using Ecs::Entity;
using Hub = AfterBeginSimulationSystem;

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

constexpr int kUnits = 200;
// ThreadSanitizer runs the battle some fifty times slower: there a quarter of the frames looks for
// races, and the other builds check all that the battle exercises (its first updater ends near frame
// 310).
constexpr int kFrames = kThreadSanitizer ? 150 : 600;

// What the frames did, counted on the main thread by the hub's callbacks and between frames.
struct Exercise {
    std::set<int32_t> castAbilities;
    std::map<int, int> firedByTrigger;  // by trigger kind
    std::map<int32_t, int> firedByLinkage;
    int buffsAdded = 0;
    int buffsExpired = 0;
    int updatersCreated = 0;
    int updatersRemoved = 0;
};

template <class Arg>
class Handler {
public:
    Handler(HubEvent<Arg>& event, typename HubEvent<Arg>::Handler handler)
        : m_event(event), m_handler(std::move(handler)) {
        m_event.Add(m_handler);
    }
    ~Handler() { m_event.Remove(m_handler); }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

private:
    HubEvent<Arg>& m_event;
    typename HubEvent<Arg>::Handler m_handler;
};

// Every live entity with each of its components' and buffers' bytes, one line of text per value: the
// entity, the type's name and the bytes in hex. A word that holds an address (of a settings record, a
// template's name) is written as the order in which the dump first met that address: the workers
// allocate beside the main thread, so the same record may lie elsewhere in another run.
void WriteEntities(std::ostream& out, const Ecs::EntityStore& store) {
    static const char* const kHex = "0123456789abcdef";
    std::map<uint64_t, size_t> addresses;
    const auto hex = [&](const std::byte* data, size_t size, Ecs::TypeId type) {
        const auto mask = FramePadding::Masks().find(Ecs::TypeRegistry::Info(type).name);
        const auto padded = [&](size_t at) {
            return mask != FramePadding::Masks().end() && mask->second[at % mask->second.size()];
        };
        for (size_t i = 0; i < size;) {
            if (padded(i)) {
                out << "..";
                ++i;
                continue;
            }
            // An address fills a whole word of written bytes.
            uint64_t word = 0;
            bool whole = size - i >= sizeof(word) && i % sizeof(word) == 0;
            for (size_t k = 0; whole && k < sizeof(word); ++k)
                whole = !padded(i + k);
            if (whole) {
                std::memcpy(&word, data + i, sizeof(word));
                if (word >= 0x10000000000u && word < 0x800000000000u) {
                    out << "<@" << addresses.emplace(word, addresses.size()).first->second << ">";
                    i += sizeof(word);
                    continue;
                }
            }
            out << kHex[uint8_t(data[i]) >> 4] << kHex[uint8_t(data[i]) & 15];
            ++i;
        }
    };
    const std::vector<Ecs::EntityRecord>& records = store.Records();
    for (int32_t index = 0; index < int32_t(records.size()); ++index) {
        if (records[size_t(index)].archetype < 0)
            continue;
        const Entity e = store.EntityAt(index);
        const Ecs::ArchetypeData& archetype = store.ArchetypeAt(records[size_t(index)].archetype);
        out << "entity " << index << ":" << e.version << (archetype.isPrefab ? " prefab" : "")
            << (archetype.isDisabled ? " disabled" : "") << "\n";
        for (size_t c = 0; c < archetype.columnTypes.size(); ++c) {
            const Ecs::TypeId type = archetype.columnTypes[c];
            out << "  " << Ecs::TypeRegistry::Info(type).name << " ";
            hex(store.ComponentPtr(e, type), archetype.columnSizes[c], type);
            out << "\n";
        }
        for (const Ecs::TypeId type : archetype.bufferTypes) {
            const std::vector<std::byte>& buffer = *store.BufferPtr(e, type);
            out << "  " << Ecs::TypeRegistry::Info(type).name << "[] ";
            hex(buffer.data(), buffer.size(), type);
            out << "\n";
        }
    }
}

// The battle's end state after its frames on `workers`, and what the frames exercised.
std::string RunBattle(int workers, const std::filesystem::path& folder, Exercise& exercise) {
    FrameBattle battle(folder, kUnits, workers);
    Ecs::EntityManager& em = battle.Em();
    const Handler<SpellEvent> spells(Hub::OnEntitySpellEvent, [&](SpellEvent event) {
        if (event.settingRef.IsCreated())
            exercise.castAbilities.insert(event.settingRef->id);
    });
    const Handler<LinkageTriggerEvent> fired(Hub::OnLinkageTriggerEvent, [&](LinkageTriggerEvent event) {
        ++exercise.firedByTrigger[int(event.triggerType)];
        if (event.settingRef.IsCreated())
            ++exercise.firedByLinkage[event.settingRef->id];
    });
    const Ecs::Query buffed = em.CreateQuery(Ecs::QueryDesc().All<BuffBuffer>());
    const Ecs::Query updaters = em.CreateQuery(Ecs::QueryDesc().All<LinkageEffectUpdateComp>());
    std::set<std::pair<Entity, int32_t>> lastBuffs;
    std::set<Entity> lastUpdaters;
    for (int frame = 0; frame < kFrames; ++frame) {
        battle.Step();
        std::set<std::pair<Entity, int32_t>> buffs;
        for (const Entity e : buffed.Entities())
            for (const BuffBuffer& buff : em.GetBuffer<BuffBuffer>(e).AsSpan())
                if (buff.buffInstance.settingRef.IsCreated())
                    buffs.emplace(e, buff.buffInstance.settingRef->id);
        for (const auto& buff : buffs)
            exercise.buffsAdded += lastBuffs.count(buff) == 0 ? 1 : 0;
        for (const auto& buff : lastBuffs)
            exercise.buffsExpired += buffs.count(buff) == 0 ? 1 : 0;
        lastBuffs = std::move(buffs);
        const auto live = updaters.Entities();
        const std::set<Entity> now(live.begin(), live.end());
        for (const Entity e : now)
            exercise.updatersCreated += lastUpdaters.count(e) == 0 ? 1 : 0;
        for (const Entity e : lastUpdaters)
            exercise.updatersRemoved += now.count(e) == 0 ? 1 : 0;
        lastUpdaters = now;
    }
    std::ostringstream out;
    WriteEntities(out, em.Store());
    for (const auto& [id, statistic] : Hub::s_heroStatisticMap)
        out << "hero " << id << " " << statistic.damageValue << " " << statistic.healValue << "\n";
    for (const auto& [id, statistic] : Hub::s_linkageStatisticMap)
        out << "linkage " << id << " " << statistic.damageValue << " " << statistic.healValue << "\n";
    for (const auto& [id, count] : exercise.firedByLinkage)
        out << "linkage " << id << " fired " << count << "\n";
    for (const auto& [kind, count] : exercise.firedByTrigger)
        out << "trigger kind " << kind << " fired " << count << "\n";
    out << "bundle generator " << Hub::s_baseComponentData.random.state << "\n";
    Engine::Random engine = battle.App().GetRandom();
    out << "engine generator " << engine.Range(0, 1 << 30) << " " << engine.Range(0, 1 << 30) << "\n";
    out << "buffs " << exercise.buffsAdded << " added, " << exercise.buffsExpired << " expired; updaters "
        << exercise.updatersCreated << " created, " << exercise.updatersRemoved << " removed\n";
    return out.str();
}

// Each run in a child of the same parent, so the settings records the components point into lie at
// the same addresses in both.
std::string RunInChild(int workers, const std::filesystem::path& file, Exercise& exercise) {
    const pid_t child = fork();
    if (child == 0) {
        int code = 1;
        try {
            const std::string state =
                RunBattle(workers, file.parent_path() / std::to_string(workers), exercise);
            std::ofstream out(file, std::ios::binary);
            out << exercise.castAbilities.size() << "\n";
            for (const int32_t id : exercise.castAbilities)
                out << id << "\n";
            out << state;
            code = out ? 0 : 1;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the battle on " << workers << " workers failed";
    std::ifstream in(file, std::ios::binary);
    size_t casts = 0;
    in >> casts;
    for (size_t i = 0; i < casts; ++i) {
        int32_t id = 0;
        in >> id;
        exercise.castAbilities.insert(id);
    }
    in.get();
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(FrameBattleTest, TheFramesEndTheSameOnOneAndEightWorkers) {
    FramePadding::RegisterBattleComponents();
    const Engine::Testing::TempFolder folder;
    Exercise one;
    Exercise eight;
    const std::string oneState = RunInChild(1, folder.Path() / "one.txt", one);
    const std::string eightState = RunInChild(8, folder.Path() / "eight.txt", eight);
    const std::vector<std::string> a = Lines(oneState);
    const std::vector<std::string> b = Lines(eightState);
    ASSERT_GT(a.size(), size_t(kUnits));
    std::string entity;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i].starts_with("entity "))
            entity = a[i];
        ASSERT_EQ(a[i], b[i]) << "line " << i << ", under " << entity;
    }
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(one.castAbilities, eight.castAbilities);

    // What the benchmark claims to run: the heroes' basic and final abilities and the monsters' cast,
    // each trigger kind firing linkage effects, updaters made and ended, buffs given and expiring.
    EXPECT_EQ(one.castAbilities,
              (std::set<int32_t>{100102, 100103, 100104, 100201, 100301, 200101, 200201, 200301}));
    for (const char* kind : {"trigger kind 1 fired", "trigger kind 2 fired", "trigger kind 3 fired"})
        EXPECT_TRUE(std::any_of(a.begin(), a.end(), [kind](const std::string& line) {
            return line.starts_with(kind);
        })) << kind;
    int added = 0, expired = 0, created = 0, removed = 0;
    for (const std::string& line : a)
        std::sscanf(line.c_str(), "buffs %d added, %d expired; updaters %d created, %d removed", &added,
                    &expired, &created, &removed);
    EXPECT_GT(added, 0);
    EXPECT_GT(expired, 0);
    EXPECT_GT(created, 0);
    if (!kThreadSanitizer) {
        EXPECT_GT(removed, 0);
    }
}

}  // namespace
