#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/GameKinds.h"
#include "game/GameStateManager.h"
#include "hotupdate/adapters/CrossBindingMethodInfo.h"
#include "hotupdate/adapters/IDynamicECSManagerAdapter.h"
#include "hotupdate/adapters/IDynamicManagerAdapter.h"
#include "hotupdate/adapters/IManagerAdapter.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "platform/script/Host.h"
#include "platform/script/ManagedException.h"
#include "tests/hotupdate/adapters/AdaptersTestSupport.h"

namespace {

using Manager::GameManager;
using qorm::IManagerAdapter;

struct ModeArgs final : Manager::IGameModeInitArgs {};
TAVRIX_NATIVE_CLASS(ModeArgs, "AdapterTests.ModeArgs", Manager::IGameModeInitArgs);

std::string ProxyText(Runtime::Value self) {
    return self.Cast<IManagerAdapter::Adapter*>()->ToString();
}

class ManagerAdaptersTest : public AdaptersTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        Script::Host::AddNative<&ProxyText>("AdapterTests.Native::ProxyText");
    }

    std::shared_ptr<Manager::IManager> Manager(const std::string& type) const {
        return New(type).Cast<std::shared_ptr<Manager::IManager>>();
    }
};

TEST_F(ManagerAdaptersTest, EachProxyReachesItsOwnClassThroughTheSharedHandle) {
    GameManager& gm = GameManager::Instance();
    const auto first = Manager("AdapterTests.First");
    const auto second = Manager("AdapterTests.Second");
    EXPECT_NE(dynamic_cast<IManagerAdapter::Adapter*>(first.get()), nullptr);
    gm.AddManager(first);
    gm.AddManager(second);
    gm.Initialize();
    gm.Release();
    EXPECT_EQ(Static("AdapterTests.First", "log").Cast<std::string>(),
              "first.create;second.create;first.destroy;second.destroy;");
    EXPECT_THROW(gm.Get("AdapterTests.First"), Runtime::KeyNotFoundException);
}

TEST_F(ManagerAdaptersTest, AnInterpretedEcsManagerIsFiledByItsTypeAndToldOfTheBattle) {
    // This battle has no scene spawners: no mode states, the defaults back afterwards.
    struct NoModeStates {
        NoModeStates() {
            for (const EGameMode mode : {EGameMode::NormalMode, EGameMode::DefenseMode})
                Manager::GameStateManager::SetStateFactory(mode, nullptr);
        }
        ~NoModeStates() {
            for (const EGameMode mode : {EGameMode::NormalMode, EGameMode::DefenseMode})
                Manager::GameStateManager::SetStateFactory(
                    mode, Manager::GameStateManager::DefaultStateFactory(mode));
        }
    } const noModeStates;
    RegisterGameKinds();
    GameManager& gm = GameManager::Instance();
    const auto battle = Manager("AdapterTests.Battle");
    const auto ticker = Manager("AdapterTests.Ticker");
    ASSERT_NE(dynamic_cast<qorm::IDynamicECSManagerAdapter::Adapter*>(battle.get()), nullptr);
    ASSERT_NE(dynamic_cast<qorm::IDynamicManagerAdapter::Adapter*>(ticker.get()), nullptr);
    gm.AddManager(battle);
    gm.AddManager(ticker);
    gm.Initialize();
    EXPECT_EQ(gm.Get("AdapterTests.Battle"), battle);
    const auto filed = [](const auto& list, const auto& manager) {
        return std::count_if(list.begin(), list.end(), [&](const auto& entry) {
            return entry.get() == dynamic_cast<decltype(entry.get())>(manager.get());
        });
    };
    EXPECT_EQ(filed(gm.ECSManagers(), battle), 1);
    EXPECT_EQ(filed(gm.ECSDynamicManagers(), battle), 1);
    EXPECT_EQ(filed(gm.DynamicManagers(), battle), 0);
    EXPECT_EQ(filed(gm.DynamicManagers(), ticker), 1);
    EXPECT_EQ(filed(gm.ECSManagers(), ticker), 0);
    EXPECT_EQ(Static("AdapterTests.Battle", "manager").Cast<GameManager*>(), &gm);

    // The game state manager notes that no game state was entered.
    const Engine::LogCapture log;
    const auto args = std::make_shared<ModeArgs>();
    gm.EnterGame(EGameMode::DefenseMode, args);
    EXPECT_EQ(Static("AdapterTests.Battle", "world").Cast<Ecs::World*>(), GameManager::World());
    EXPECT_EQ(Static("AdapterTests.Battle", "entities").Cast<Ecs::EntityManager*>(),
              GameManager::EntityManager());
    EXPECT_EQ(Static("AdapterTests.Battle", "mode").Cast<std::uint8_t>(), 1);
    EXPECT_EQ(Static("AdapterTests.Battle", "args").Cast<ModeArgs*>(), args.get());

    GameManager::SetMultiGameSpeed(1, 200);
    gm.OnUpdate(0.25f);
    EXPECT_FLOAT_EQ(Static("AdapterTests.Battle", "updated").Cast<float>(), 0.5f);
    EXPECT_FLOAT_EQ(Static("AdapterTests.Ticker", "updated").Cast<float>(), 0.25f);
    gm.ResetGame();
    gm.ExitGame();
    EXPECT_EQ(Static("AdapterTests.Battle", "log").Cast<std::string>(), "before;enter;reset;exit;");
}

TEST_F(ManagerAdaptersTest, TheTextFormIsTheClasssOwnOrItsFullName) {
    const auto plain = New("AdapterTests.First").Cast<std::shared_ptr<IManagerAdapter::Adapter>>();
    EXPECT_EQ(plain->ToString(), "AdapterTests.First");
    // The inner call, made by the managed text form, gets the full name.
    const auto named = New("AdapterTests.Named").Cast<std::shared_ptr<IManagerAdapter::Adapter>>();
    EXPECT_EQ(named->ToString(), "named:AdapterTests.Named");
}

TEST_F(ManagerAdaptersTest, ProxiesAreTheirObjectsOwnAndNeverEqualAnother) {
    const Runtime::Value object = New("AdapterTests.First");
    const auto one = object.Cast<std::shared_ptr<Manager::IManager>>();
    const auto other = Manager("AdapterTests.First");
    EXPECT_NE(one, other);
    // The same object comes back as the same proxy.
    Managed("AdapterTests.Battle").SetStaticField("manager", object);
    EXPECT_EQ(Static("AdapterTests.Battle", "manager").Cast<std::shared_ptr<Manager::IManager>>(), one);
}

TEST_F(ManagerAdaptersTest, ErrorsOfTheManagedMethodReachTheCaller) {
    const auto thrower = Manager("AdapterTests.Thrower");
    try {
        thrower->OnCreate(GameManager::Instance());
        FAIL() << "no error";
    } catch (const Script::ManagedException& error) {
        EXPECT_STREQ(error.TypeName(), "System.InvalidOperationException");
        EXPECT_STREQ(error.what(), "boom");
    }
}

TEST_F(ManagerAdaptersTest, AHandleOfAMethodTheClassLacksNamesTypeAndMethod) {
    qorm::CrossBindingMethodInfo missing("OnPause", {}, "System.Void", {"Manager.IManager"});
    const auto first = New("AdapterTests.First").Cast<std::shared_ptr<IManagerAdapter::Adapter>>();
    try {
        missing.Invoke(first->ILInstance(), {});
        FAIL() << "no error";
    } catch (const Runtime::NotImplementedException& error) {
        EXPECT_NE(std::string(error.what()).find("AdapterTests.First"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("OnPause"), std::string::npos);
    }
    EXPECT_FALSE(missing.IsInvoking());
}

TEST_F(ManagerAdaptersTest, AfterReleaseCallsFailButTheTextFormWorks) {
    const auto ticker =
        New("AdapterTests.Ticker").Cast<std::shared_ptr<qorm::IDynamicManagerAdapter::Adapter>>();
    ticker->OnUpdate(1.0f);
    qorm::AllAdapter::Release();
    EXPECT_THROW(ticker->OnUpdate(1.0f), Runtime::NullReferenceException);
    EXPECT_EQ(ticker->ToString(), "AdapterTests.Ticker");
    EXPECT_FLOAT_EQ(Static("AdapterTests.Ticker", "updated").Cast<float>(), 1.0f);
}

TEST_F(ManagerAdaptersTest, ReflectionSeesTheManagedObjectBehindAProxy) {
    const Runtime::Value proxy = New("AdapterTests.First");
    EXPECT_EQ(Script::ManagedObjectOf(proxy)->GetType(), Managed("AdapterTests.First"));
    EXPECT_TRUE(Script::ManagedObjectOf(Runtime::Value(3)) == nullptr);
    // Called on the proxy, a managed method runs on its object.
    const Script::Method onCreate = *Managed("AdapterTests.First").FindMethod("OnCreate", 1);
    std::vector<Runtime::Value> args{nullptr};
    onCreate.Invoke(proxy, args);
    EXPECT_EQ(Static("AdapterTests.First", "log").Cast<std::string>(), "first.create;");
}

}  // namespace
