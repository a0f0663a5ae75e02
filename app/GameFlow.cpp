/*
 * Runs a normal-mode battle, driven either by the hot-update assembly or by a native driver, and
 * reports how it went. The natives registered here let managed code reach the managers and the
 * battle's start, and they find the running flow through s_flow. Entering the game creates the
 * fight, and starting it lets frames count. In each frame BeforeWorld ticks the game manager,
 * leaves a decided battle and settles whether the frame is recorded; the world then runs, and
 * AfterWorld records it. Begin falls back on the native driver when the assembly has started
 * nothing.
 */
#include "app/GameFlow.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/BattleTemplates.h"
#include "app/DefaultWorldSystems.h"
#include "battle/abilities/AbilityCatalogue.h"
#include "battle/linkage/effects/LinkageEffectCatalogue.h"
#include "game/GameInitializer.h"
#include "game/GameStateManager.h"
#include "game/HeroManager.h"
#include "game/NormalModeState.h"
#include "hotupdate/runtime/hotMgr.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/WorldFrameHook.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/Host.h"
#include "platform/script/Object.h"
#include "tables/ConfigFinder.h"
#include "tables/MapConfigItem.h"
#include "tables/MapMonsterSpawnConfigItem.h"
#include "tables/RoleInfoConfigItem.h"

namespace {

using Manager::GameManager;
using Manager::GameStateManager;
using Manager::HeroManager;
using NormalState = GameState::NormalMode::GameState;
using Runtime::Value;

// The flow whose battle the natives serve; there is one at a time.
GameFlow* s_flow = nullptr;

// Throws rather than returning null, so a script that calls in before the flow is built or after
// its teardown has begun gets an exception.
GameFlow& Flow() {
    if (!s_flow) {
        throw Runtime::InvalidOperationException(
            "The game flow's calls work only while the client's game flow runs.");
    }
    return *s_flow;
}

// Null is turned away before the cast, with the parameter's name in the message: a null startArgs
// gives "Value cannot be null. (Parameter 'startArgs')".
template <class T>
std::shared_ptr<T> Required(const Value& value, const char* name) {
    if (value.IsNull()) {
        throw Runtime::ArgumentNullException(std::string("Value cannot be null. (Parameter '") + name + "')");
    }
    return value.Cast<std::shared_ptr<T>>();
}

// The managed name of a registered manager: an interpreted one's type, else the native type's.
std::string ManagerTypeName(const GameManager::ManagerPtr& manager) {
    if (const auto* adapter = dynamic_cast<const Script::IAdapterInstance*>(manager.get())) {
        return adapter->ILInstance()->GetType().FullName();
    }
    return Value::Box(manager).Type()->FullName();
}

Value GameManagerInstance() {
    // The singleton is boxed as a raw pointer, so the natives below unbox `self` as GameManager*,
    // while the other managers are unboxed as shared pointers.
    return Value::Box(&GameManager::Instance());
}

void GameManagerInitialize(Value self) {
    self.Cast<GameManager*>()->Initialize();
}

void GameManagerAddManager(Value self, Value manager) {
    self.Cast<GameManager*>()->AddManager(Required<Manager::IManager>(manager, "manager"));
}

// Null initArgs are allowed and go on as an empty pointer.
void GameManagerEnterGame(Value self, uint8_t mode, Value initArgs) {
    self.Cast<GameManager*>()->EnterGame(
        EGameMode(mode),
        initArgs.IsNull() ? nullptr : initArgs.Cast<std::shared_ptr<Manager::IGameModeInitArgs>>());
}

void GameManagerExitGame(Value self) {
    // Noted before the exit, while InGame still tells whether there is a battle to leave. Leave
    // calls the game manager directly and so does not pass through here, which keeps the client's
    // own exit apart from the assembly's.
    if (GameManager::InGame() && s_flow) {
        s_flow->OnExitByAssembly();
    }
    self.Cast<GameManager*>()->ExitGame();
}

Value GameManagerGet(Value self, std::string typeName) {
    // A linear search by managed type name, so an interpreted manager is found under its own name
    // and not its adapter's.
    for (const GameManager::ManagerPtr& manager : self.Cast<GameManager*>()->Managers()) {
        if (ManagerTypeName(manager) == typeName) {
            return Value::Box(manager);
        }
    }
    throw Runtime::KeyNotFoundException(
        Runtime::Format("The given key '{0}' was not present in the dictionary.", typeName));
}

void HeroManagerInitValidHeros(Value self, std::vector<Value> infos) {
    std::vector<HeroManager::InitHeroInfo> heroes;
    for (const Value& info : infos) {
        const auto object = Required<Script::Object>(info, "infos");
        // The fields are read by name and unboxed to exact types, so both must match the managed
        // class: a signed 32-bit roleId, an unsigned 32-bit roleLevel and a byte for star.
        heroes.push_back({object->GetField("roleId").Cast<int32_t>(),
                          object->GetField("roleLevel").Cast<uint32_t>(),
                          object->GetField("star").Cast<uint8_t>()});
    }
    self.Cast<std::shared_ptr<HeroManager>>()->InitValidHeros(std::move(heroes));
}

void HeroManagerInitTeam(Value self, std::vector<Value> team) {
    // Slots are uint8_t keys. Without this limit the cast below would wrap, and entry 256 would
    // land on slot 0 again.
    if (team.size() > std::numeric_limits<uint8_t>::max()) {
        throw Runtime::ArgumentOutOfRangeException("A team has at most 255 slots.");
    }
    HeroManager::TeamDict slots;
    for (std::size_t slot = 0; slot < team.size(); ++slot) {
        slots.emplace(uint8_t(slot), Required<Manager::HeroRelativeData>(team[slot], "team"));
    }
    self.Cast<std::shared_ptr<HeroManager>>()->InitTeam(slots);
}

Value HeroManagerFindHeroRelativeData(Value self, int32_t roleId) {
    return Value::Box(self.Cast<std::shared_ptr<HeroManager>>()->FindHeroRelativeData(roleId));
}

Value GameStateManagerGameState(Value self) {
    return Value::Box(self.Cast<std::shared_ptr<GameStateManager>>()->GameState());
}

void GameStateManagerStart(Value self, Value startArgs) {
    // Start goes first: if it throws, or the arguments are null, the flow does not take the battle
    // as started.
    self.Cast<std::shared_ptr<GameStateManager>>()->Start(
        Required<Manager::IGameModeStartArgs>(startArgs, "startArgs"));
    Flow().OnStartedByAssembly();
}

// Null becomes an empty delegate, which lets a script clear its callback. Anything else is
// converted by the hot-update domain, so that domain has to be loaded.
Runtime::Delegate<void()> Action(const Value& action) {
    if (action.IsNull()) {
        return {};
    }
    Script::Domain* domain = qorm::hotMgr::appdomain();
    if (!domain) {
        throw Runtime::InvalidOperationException("No hot-update domain is loaded.");
    }
    return domain
        ->ToNativeDelegate(Required<Script::Object>(action, "value"),
                           Runtime::TypeOf<Runtime::Delegate<void()>>())
        .Cast<Runtime::Delegate<void()>>();
}

// Goes through the flow instead of assigning the state's callback directly, so the result is still
// recorded whatever the script sets.
void SetOnGamePass(Value self, Value action) {
    Flow().SetResultCallback(*Required<NormalState>(self, "this"), true, Action(action));
}

void SetOnGameFail(Value self, Value action) {
    Flow().SetResultCallback(*Required<NormalState>(self, "this"), false, Action(action));
}

Value CreateStartArgs(int32_t mapId, int32_t stage, int32_t difficulty, float propFactor) {
    auto args = std::make_shared<GameState::NormalMode::StartArgs_NormalMode>();
    args->mapId = mapId;
    args->stage = stage;
    args->difficulty = EDifficulty(difficulty);
    args->propFactor = propFactor;
    // Boxed as a pointer to the base type, because GameStateManagerStart unboxes that very type.
    return Value::Box(std::shared_ptr<Manager::IGameModeStartArgs>(std::move(args)));
}

// Turns a zero-based row position into that row's id. With 3 rows, 0 to 2 are accepted, while -1
// and 3 throw.
template <class R>
int32_t IdAt(int32_t index) {
    const auto& rows = StaticConfig::ConfigFinder<R>::All();
    if (index < 0 || std::size_t(index) >= rows.size()) {
        throw Runtime::ArgumentOutOfRangeException(
            Runtime::Format("The table has {0} rows; there is no row {1}.", rows.size(), index));
    }
    return rows[std::size_t(index)]->id;
}

int32_t ConfigIdAt(std::string table, int32_t index) {
    if (table == "map.MapConfig") {
        return IdAt<Config::MapConfigItem>(index);
    }
    if (table == "role.RoleInfoConfig") {
        return IdAt<Config::RoleInfoConfigItem>(index);
    }
    throw Runtime::ArgumentException("The game flow reads no table \"" + table + "\".");
}

// Takes the lowest first bound among the map's spawn rows: rows whose stage_bound begins with 5, 1
// and 3 give 1. Rows with an empty stage_bound are passed over. A map left with no stage throws,
// since min_element on an empty range returns the end, which must not be dereferenced.
int32_t FirstStage(int32_t mapId) {
    std::vector<int32_t> stages;
    for (const auto& row : StaticConfig::ConfigFinder<Config::MapMonsterSpawnConfigItem>::All()) {
        if (row->map_id == mapId && !row->stage_bound.empty()) {
            stages.push_back(row->stage_bound.front());
        }
    }
    if (stages.empty()) {
        throw Runtime::ArgumentException(Runtime::Format("No spawn row names map {0}.", mapId));
    }
    return *std::min_element(stages.begin(), stages.end());
}

// Registers once per process, so a later flow finds the work done. The flag is set last and stays
// false if a registration throws.
void RegisterNatives() {
    static bool registered = false;
    if (registered) {
        return;
    }
    using Script::Host;
    Host::AddNative<&GameManagerInstance>("Manager.GameManager::get_Instance");
    Host::AddNative<&GameManagerInitialize>("Manager.GameManager::Initialize");
    Host::AddNative<&GameManagerAddManager>("Manager.GameManager::AddManager");
    Host::AddNative<&GameManagerEnterGame>("Manager.GameManager::EnterGame");
    Host::AddNative<&GameManagerExitGame>("Manager.GameManager::ExitGame");
    Host::AddNative<&GameManagerGet>("Manager.GameManager::Get");
    Host::AddNative<&HeroManagerInitValidHeros>("Manager.HeroManager::InitValidHeros");
    Host::AddNative<&HeroManagerInitTeam>("Manager.HeroManager::InitTeam");
    Host::AddNative<&HeroManagerFindHeroRelativeData>("Manager.HeroManager::FindHeroRelativeData");
    Host::AddNative<&GameStateManagerGameState>("Manager.GameStateManager::get_GameState");
    Host::AddNative<&GameStateManagerStart>("Manager.GameStateManager::Start");
    Host::AddNative<&SetOnGamePass>("GameState.NormalMode.GameState::set_OnGamePass");
    Host::AddNative<&SetOnGameFail>("GameState.NormalMode.GameState::set_OnGameFail");
    Host::AddNative<&CreateStartArgs>("GameState.NormalMode.StartArgs_NormalMode::Create");
    Host::AddNative<&ConfigIdAt>("StaticConfig.ConfigFinder::IdAt");
    Host::AddNative<&FirstStage>("StaticConfig.ConfigFinder::FirstStage");
    registered = true;
}

// A runtime exception reads as its type name, a colon and the message; other exceptions give their
// message alone.
std::string Describe(const std::exception& error) {
    const auto* exception = dynamic_cast<const Runtime::Exception*>(&error);
    return exception ? std::string(exception->TypeName()) + ": " + error.what() : std::string(error.what());
}

}  // namespace

// Every seed the battle draws comes from the engine's generator, seeded by the settings, so the same data
// and seed replay the same battle.
class GameFlow::SeededBattle {
public:
    // The seed source keeps a reference to the application, which must therefore outlive this
    // object; the destructor clears the source so that no later draw goes through that reference.
    // The range starts at 1, which keeps 0 out of the seeds.
    explicit SeededBattle(Engine::Application& application) {
        Ecs::Math::Random::SetSeedSource([&application] {
            return uint32_t(application.GetRandom().Range(1, std::numeric_limits<int>::max()));
        });
    }
    ~SeededBattle() { Ecs::Math::Random::SetSeedSource(nullptr); }
    SeededBattle(const SeededBattle&) = delete;
    SeededBattle& operator=(const SeededBattle&) = delete;
};

namespace {

// The natives and both catalogues are in place before the world and its systems are created.
Ecs::World& MakeWorld(int workers) {
    RegisterNatives();
    AbilityCatalogue::Install();
    LinkageEffectCatalogue::Install();
    return Manager::GameInitializer::Initialize(DefaultWorldSystems{},
                                                std::make_unique<Ecs::WorkerPoolExecutor>(workers));
}

}  // namespace

// The game manager is ticked before the world, as the hot-update code ticks it from its update.
GameFlow::GameFlow(Engine::Application& application, ClientReport& report, int workers)
    : m_application(application),
      m_report(report),
      m_seeded(std::make_unique<SeededBattle>(application)),
      m_beforeWorld(application.AddFramePhase([this] { BeforeWorld(); })),
      m_world(MakeWorld(workers)),
      m_worldFrame(std::make_unique<Ecs::WorldFrameHook>(application, m_world)),
      m_afterWorld(application.AddFramePhase([this] { AfterWorld(); })),
      m_enterHandler([this](Ecs::World&, Ecs::EntityManager&, EGameMode,
                            std::shared_ptr<Manager::IGameModeInitArgs>) { OnEnterGame(); }),
      m_exitHandler([this] { m_exited = m_started; }) {
    // The templates are prepared before the handlers are added, and s_flow is set last, so game
    // events and natives meet a flow whose members are all built.
    BattleTemplates::Prepare(application);
    GameManager::OnEnterGame.Add(m_enterHandler);
    // The exit handler copies m_started into m_exited, so leaving a game whose battle never
    // started does not end the flow.
    GameManager::OnExitGame.Add(m_exitHandler);
    s_flow = this;
}

GameFlow::~GameFlow() {
    // Cleared first: managed code that runs during the release below then gets an exception from
    // Flow(), and its ExitGame is no longer noted on this flow.
    s_flow = nullptr;
    // The managers' OnDestroy may be the assembly's.
    try {
        BattleTemplates::Release();
    } catch (const std::exception& error) {
        Engine::Debug::LogError("game flow: releasing the game manager failed: " + Describe(error));
    }
    GameManager::OnEnterGame.Remove(m_enterHandler);
    GameManager::OnExitGame.Remove(m_exitHandler);
    m_fight.reset();
    m_states.reset();
    // The frame phases and the world's hook come off in the reverse of the order in which they
    // were added.
    m_application.RemoveFramePhase(m_afterWorld);
    m_worldFrame.reset();
    m_application.RemoveFramePhase(m_beforeWorld);
}

// Battle entry has made the mode's state: the fight is recorded from here, and the result callbacks are
// the client's until the driver sets its own.
void GameFlow::OnEnterGame() {
    // The flow keeps the first fight it recorded; a later entry changes nothing here.
    if (m_fight) {
        return;
    }
    m_states = GameManager::Instance().Get<GameStateManager>();
    // In another mode m_states is set but m_fight stays null. SetResultCallback, OnStarted,
    // NativeDriver and Report test for that.
    const auto state = std::dynamic_pointer_cast<NormalState>(m_states->GameState());
    if (!state) {
        return;
    }
    m_fight = std::make_unique<BattleFight>(m_world, state);
    // Empty managed delegates: the wrappers alone record the result, even if the driver sets no
    // callback.
    SetResultCallback(*state, true, {});
    SetResultCallback(*state, false, {});
}

// Wraps the managed callback in one of the flow's own, so setting a new callback replaces the
// managed part and keeps the recording. The first callback to fire settles the result: if
// OnGameFail follows OnGamePass, both names are listed but the fight stays won. The wrapper
// captures `this`, so it must not fire once the flow is gone.
void GameFlow::SetResultCallback(NormalState& state, bool pass, Runtime::Delegate<void()> managed) {
    if (!m_fight) {
        throw Runtime::InvalidOperationException("The client records no battle of the normal mode.");
    }
    const char* name = pass ? "OnGamePass" : "OnGameFail";
    (pass ? state.OnGamePass : state.OnGameFail) = [this, pass, name, managed = std::move(managed)] {
        m_callbacks.push_back(name);
        if (m_fight->GetResult() == BattleFight::Result::None) {
            m_fight->SetResult(pass ? BattleFight::Result::Won : BattleFight::Result::Lost);
        }
        if (managed) {
            // The battle's frame goes on whatever the assembly's callback does.
            try {
                managed.Invoke();
            } catch (const std::exception& error) {
                LogFailure(std::string("the assembly's ") + name, error);
            }
        }
    };
}

// The mark is set before OnStarted and does not depend on it. Begin reads it to tell whether the
// native driver is needed.
void GameFlow::OnStartedByAssembly() {
    m_startedByAssembly = true;
    OnStarted();
}

void GameFlow::OnExitByAssembly() {
    m_exitedByAssembly = true;
}

// Takes effect once. Without a fight m_started stays false, so BeforeWorld counts no frames and
// Report says that no battle started.
void GameFlow::OnStarted() {
    if (m_started || !m_fight) {
        return;
    }
    m_started = true;
    m_fight->OnStarted();
}

// Logged at once and also kept, so that Report can list it in the result section.
void GameFlow::LogFailure(const std::string& what, const std::exception& error) {
    const std::string line = what + " failed: " + Describe(error);
    Engine::Debug::LogError("game flow: " + line);
    m_failures.push_back(line);
}

// Running out of frames decides a battle too, but sets no result, so it is reported as unfinished.
// Only recorded frames count towards the limit.
bool GameFlow::Decided() const {
    return m_fight && (m_fight->GetResult() != BattleFight::Result::None || m_frames >= kFrameLimit);
}

void GameFlow::BeforeWorld() {
    // Taken before the update on purpose. A result that came in during frame 10 makes this true in
    // frame 11, whose update gives the driver its chance to call ExitGame; only if the game is
    // still on afterwards does the client leave. A result that arrives within this very update
    // waits until the next frame.
    const bool decided = m_started && Decided();
    try {
        GameManager::Instance().OnUpdate(m_application.GetTime().UnscaledDeltaTime());
    } catch (const std::exception& error) {
        LogFailure("the game manager's update", error);
        // One failed update ends the run: the battle is left below and Ended turns true.
        m_stopped = true;
    }
    // The driver had its frame to leave a decided battle.
    if ((decided || m_stopped) && GameManager::InGame()) {
        Leave();
    }
    // InGame is asked again because the update or Leave may just have ended the battle. The extra
    // frame given to the driver after the decision is not recorded.
    m_recording = m_started && !decided && !m_stopped && GameManager::InGame();
    if (m_recording) {
        ++m_frames;
        // Unscaled time, so the reported length does not depend on the time scale.
        m_seconds += m_application.GetTime().UnscaledDeltaTime();
    }
}

void GameFlow::AfterWorld() {
    if (m_recording) {
        m_fight->AfterFrame();
    }
}

void GameFlow::Leave() {
    try {
        GameManager::Instance().ExitGame();
    } catch (const std::exception& error) {
        LogFailure("leaving the battle", error);
    }
    // Set even when ExitGame threw, so Ended turns true either way.
    m_exited = true;
}

// Takes the battle from wherever the assembly left it: the game is entered only if nobody has done
// so yet. Entry raises OnEnterGame, which creates m_fight, so the fight can be tested only after
// it. Each failure returns false, and Begin then stops the flow.
bool GameFlow::NativeDriver() {
    if (!GameManager::InGame() && !BattleTemplates::Enter(m_report)) {
        return false;
    }
    if (!m_fight) {
        m_report.Error("battle: the game flow made no normal-mode state");
        return false;
    }
    GameManager& game = GameManager::Instance();
    const auto heroes = game.Get<HeroManager>();
    auto args = std::make_shared<GameState::NormalMode::StartArgs_NormalMode>();
    args->mapId = kMapId;
    args->stage = kStage;
    args->difficulty = EDifficulty::Easy;
    // The sample battle fights the monsters at their templates' strength.
    args->propFactor = 0.0f;
    try {
        // The order matters: the hero is made valid at level 1 with star 1, then its data is
        // looked up for team slot 0, and only then does the battle start.
        heroes->InitValidHeros({{kHeroId, 1, 1}});
        heroes->InitTeam({{0, heroes->FindHeroRelativeData(kHeroId)}});
        m_states->Start(args);
    } catch (const std::exception& error) {
        m_report.Error(std::string("battle: the normal mode cannot start: ") + error.what());
        return false;
    }
    // Called directly, so m_startedByAssembly stays false and Report names the native driver.
    OnStarted();
    return true;
}

// To be called once the assembly has had its chance to start a battle, since the native driver
// steps in when it has not.
bool GameFlow::Begin() {
    if (m_startedByAssembly) {
        m_driver = "the hot-update assembly";
        // The first interpreted manager in the list gives its type name to the report; if there is
        // none, the general wording above stays.
        for (const GameManager::ManagerPtr& manager : GameManager::Instance().Managers()) {
            if (dynamic_cast<const Script::IAdapterInstance*>(manager.get())) {
                m_driver = ManagerTypeName(manager);
                break;
            }
        }
    } else if (!NativeDriver()) {
        m_stopped = true;
        return false;
    }
    // A started battle without units is given up here, before the templates are reported.
    if (!m_fight->HasUnits()) {
        m_report.Error(Runtime::Format("battle: hero {0} could not be spawned", kHeroId));
        m_stopped = true;
        return false;
    }
    BattleTemplates::Report(m_world, m_report);
    return true;
}

bool GameFlow::Ended() const {
    return m_stopped || m_exited;
}

void GameFlow::Report() {
    ClientReport::Section& flow = m_report.AddSection("game flow");
    if (!m_fight || !m_started) {
        flow.Summary("no battle started");
        return;
    }
    flow.Summary(m_startedByAssembly ? "the managed manager " + m_driver + " drove the battle"
                                     : "native driver; the assembly did not start the battle");
    const auto heroes = GameManager::Instance().Get<HeroManager>();
    std::string team;
    for (const auto& [slot, hero] : heroes->HeroRelativeDataInTeamDict()) {
        // Two slots read "slot 0: hero 7, slot 1: hero 9"; a slot without a hero shows id 0.
        team += Runtime::Format("{0}slot {1}: hero {2}", team.empty() ? "" : ", ", slot,
                                hero ? hero->m_heroInfo->m_infoConfig->id : 0);
    }
    std::string owned;
    for (const auto& hero : heroes->AllHeroRelativeData()) {
        if (hero->m_isValid) {
            owned += (owned.empty() ? "" : ", ") + std::to_string(hero->m_heroInfo->m_infoConfig->id);
        }
    }
    flow.Line("normal mode: " + m_fight->Mode());
    flow.Line("heroes " + owned + "; team " + (team.empty() ? "empty" : team));

    m_fight->Report(m_report.AddSection("battle"), m_application.GetSettings().randomSeed, m_frames,
                    m_seconds);

    ClientReport::Section& result = m_report.AddSection("result");
    switch (m_fight->GetResult()) {
        case BattleFight::Result::Won:
            result.Summary("won");
            break;
        case BattleFight::Result::Lost:
            result.Summary("lost");
            break;
        // Left when the frame limit ran out, when a failure stopped the run, or when the driver
        // left before a result came.
        case BattleFight::Result::None:
            result.Summary("unfinished");
            break;
    }
    std::string callbacks;
    // Names appear in the order the callbacks fired, repeats included.
    for (const std::string& name : m_callbacks) {
        callbacks += (callbacks.empty() ? "" : ", ") + name;
    }
    result.Line("result callbacks: " + (callbacks.empty() ? std::string("none") : callbacks));
    // The assembly's mark is tested first, because m_exited may be set in that case as well.
    result.Line(m_exitedByAssembly ? "ExitGame: called by " + m_driver
                : m_exited         ? std::string("ExitGame: the client left the battle")
                                   : std::string("ExitGame: not called"));
    for (const std::string& failure : m_failures) {
        result.Line(failure);
    }
}
