#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "startup/HttpGetRequest.h"
#include "startup/TavrixHotUpdater.h"
#include "tables/ConfigValue.h"
#include "ui/StaticMessagePanel.h"

// The launcher's documents as the hot-update assembly sees them.
namespace nlohmann {
TAVRIX_NATIVE_CLASS(ordered_json, "TavrixStatic.JsonData");
}

namespace TavrixStatic {

// The start-up scene's launcher: game config, version gate, server list, the resource update where
// the environment runs one, then the bundle manifest, the SDK's start-up, the hot-update assembly
// and the scene "Main". Every failure on the way is shown in the message box, whose confirmation
// repeats the failed step.
class TavrixServerSelector : public Engine::Behaviour, public Engine::ICloneableComponent {
public:
    using JsonValue = StaticConfig::JsonValue;

    enum class Environment : int32_t { Developer = 0, Velk1 = 1, Velk2 = 2 };

    struct EnvData {
        EnvData(bool hot, std::string baseUrl) : m_hot(hot), m_baseUrl(std::move(baseUrl)) {}

        bool m_hot;
        // Ends with "/": document paths are appended to it as they are.
        std::string m_baseUrl;
    };

    // The selected game server, which the hot-update assembly connects to.
    class ServerInfo {
    public:
        // From a server-list entry; raises the runtime's error for a missing or unparsable value.
        explicit ServerInfo(const JsonValue& entry);
        ServerInfo(std::string ip, int32_t port, int32_t cbPort);

        int32_t id = 0;
        std::string ip;
        int32_t port = 0;
        int32_t cbPort = 0;
    };

    static constexpr Environment ENV = Environment::Velk2;
    static constexpr int32_t VERSION = 1;

    // The scene kind "TavrixStatic.TavrixServerSelector", which has no fields.
    static void Register();

    static std::string_view EnvironmentName(Environment environment);

    static std::string GetBaseUrl();
    static bool IsUseHot();
    static std::string GetGameConfigUrl();
    // Raise the runtime's error while no game config is chosen or it lacks the key.
    static std::string GetServerPoolUrl();
    static bool IsVerify();

    void GetGameConfig();
    void OnGameConfigRequestFinish(const std::shared_ptr<NsHttpClient::HttpGetRequest>& request,
                                   const std::shared_ptr<NsHttpClient::HttpGetResponse>& response);
    void OnGetGameConfig(const JsonValue& document);
    void GetServerInfo();
    void OnServerInfoRequestFinish(const std::shared_ptr<NsHttpClient::HttpGetRequest>& request,
                                   const std::shared_ptr<NsHttpClient::HttpGetResponse>& response);
    void OnGetServerInfo(const JsonValue& document);
    void ShowMessageBox(const std::string& text, StaticMessagePanel::Callback action);
    // Also the hot-update screen's way back when the update has ended.
    void StartLoadRes();

    // Filled once from the build's configuration base URL; the client may point it elsewhere.
    static std::map<Environment, EnvData> s_envMap;
    // For the hot-update assembly, which may read and replace both; they outlive the scene.
    static inline std::shared_ptr<JsonValue> s_gameConfig;
    static inline std::shared_ptr<ServerInfo> s_serverInfo;
    // Loads the hot-update assembly and installs its hooks; the hot-update loader fills it.
    static inline std::function<void()> s_initHotUpdate;

    Engine::Ptr<Engine::Text> m_tipText;
    Engine::Ptr<StaticMessagePanel> m_messagePanel;
    std::unique_ptr<TavrixHotUpdater> m_hotUpdate;

    std::shared_ptr<Engine::Component> CloneComponent() const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

    // For test fixtures only: the environment table as built, no config, server or loader.
    static void ResetStatics();

private:
    Engine::Routine LoadRes();
    void SetTip(const std::string& text) const;
    void FailGameConfig(const std::string& detail);
    void FailServerInfo(const std::string& detail);

    TAVRIX_HOOKABLE(TavrixServerSelector, "TavrixStatic.TavrixServerSelector", Engine::Behaviour);
    TAVRIX_HOTFIX(GetBaseUrl);
    TAVRIX_HOTFIX(IsUseHot);
    TAVRIX_HOTFIX(GetGameConfigUrl);
    TAVRIX_HOTFIX(GetServerPoolUrl);
    TAVRIX_HOTFIX(IsVerify);
    TAVRIX_HOTFIX(GetGameConfig);
    TAVRIX_HOTFIX(OnGameConfigRequestFinish);
    TAVRIX_HOTFIX(OnGetGameConfig);
    TAVRIX_HOTFIX(GetServerInfo);
    TAVRIX_HOTFIX(OnServerInfoRequestFinish);
    TAVRIX_HOTFIX(OnGetServerInfo);
    TAVRIX_HOTFIX(ShowMessageBox);
    TAVRIX_HOTFIX(StartLoadRes);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(Start);
    TAVRIX_HOTFIX(Update);
};

}  // namespace TavrixStatic
