#include "startup/TavrixServerSelector.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "resources/ResourceMgr.h"
#include "startup/SDKHandler.h"

namespace TavrixStatic {

namespace {

using NsHttpClient::HttpGetRequest;
using NsHttpClient::HttpGetResponse;
using NsHttpClient::HttpRequestStates;
using JsonValue = StaticConfig::JsonValue;

constexpr std::string_view cNetworkError = "网络错误，请稍后再试";
constexpr std::string_view cNoResponse = "request/response is null";
constexpr std::string_view cNoServer = "no configuration server set; update skipped";

std::map<TavrixServerSelector::Environment, TavrixServerSelector::EnvData> DefaultEnvMap() {
    using Environment = TavrixServerSelector::Environment;
    using EnvData = TavrixServerSelector::EnvData;
    std::map<Environment, EnvData> map;
    map.emplace(Environment::Developer, EnvData(false, TAVRIX_CONFIG_URL));
    map.emplace(Environment::Velk1, EnvData(true, TAVRIX_CONFIG_URL));
    map.emplace(Environment::Velk2, EnvData(true, TAVRIX_CONFIG_URL));
    return map;
}

// The length of the blank, line end or byte-order mark that starts `text` at `at`, else 0.
size_t TrimmedAt(std::string_view text, size_t at) {
    const char c = text[at];
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
        return 1;
    }
    const std::string_view rest = text.substr(at);
    return rest.starts_with("\xEF\xBB\xBF") || rest.starts_with("\xEF\xBF\xBE") ? 3 : 0;
}

size_t TrimmedBefore(std::string_view text, size_t end) {
    if (text[end - 1] == ' ' || text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == '\t') {
        return 1;
    }
    return end >= 3 && TrimmedAt(text, end - 3) == 3 ? 3 : 0;
}

std::string Trim(std::string_view text, bool atEnd) {
    size_t begin = 0;
    for (size_t n = 0; begin < text.size() && (n = TrimmedAt(text, begin)) > 0;) {
        begin += n;
    }
    size_t end = text.size();
    for (size_t n = 0; atEnd && end > begin && (n = TrimmedBefore(text, end)) > 0;) {
        end -= n;
    }
    return std::string(text.substr(begin, end - begin));
}

bool LooksLikeJson(const std::string& text) {
    return !text.empty() && (text.front() == '[' || text.front() == '{');
}

const JsonValue& Member(const JsonValue& entry, std::string_view key) {
    if (!entry.is_object()) {
        throw Runtime::InvalidOperationException(
            Runtime::Format("An entry is not an object where '{0}' was looked for.", key));
    }
    const auto found = entry.find(key);
    if (found == entry.end()) {
        throw Runtime::KeyNotFoundException(
            Runtime::Format("The given key '{0}' was not present in the dictionary.", key));
    }
    if (found->is_null()) {
        throw Runtime::NullReferenceException(Runtime::Format("The value of key '{0}' is null.", key));
    }
    return *found;
}

std::string TextOf(const JsonValue& entry, std::string_view key) {
    return StaticConfig::ToText(Member(entry, key));
}

int32_t IntOf(const JsonValue& entry, std::string_view key) {
    const JsonValue& value = Member(entry, key);
    try {
        return StaticConfig::ToInt(value);
    } catch (Runtime::Exception& error) {
        error.AddData("key", std::string(key));
        error.AddData("value", value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        throw;
    }
}

const JsonValue& Chosen() {
    if (!TavrixServerSelector::s_gameConfig) {
        throw Runtime::NullReferenceException("No game config has been chosen.");
    }
    return *TavrixServerSelector::s_gameConfig;
}

// An array's elements or an object's members, by position; nothing for a single value.
template <class Visit>
void ForEachEntry(const JsonValue& document, Visit visit) {
    if (!document.is_array() && !document.is_object()) {
        return;
    }
    for (const JsonValue& entry : document) {
        if (visit(entry)) {
            return;
        }
    }
}

std::string Describe(const Runtime::Exception& error) {
    std::string text = error.what();
    for (const char* key : {"key", "value"}) {
        if (const std::string* data = error.FindData(key)) {
            text += Runtime::Format(" ({0} {1})", key, *data);
        }
    }
    return text;
}

// The detail of a failed request, or the accepted text with no detail.
struct Received {
    bool accepted = false;
    bool ignored = false;
    std::string text;
};

Received Receive(const std::shared_ptr<HttpGetRequest>& request,
                 const std::shared_ptr<HttpGetResponse>& response, bool trimEnd) {
    if (!request || !response) {
        return {false, false, std::string(cNoResponse)};
    }
    switch (request->State()) {
        case HttpRequestStates::Finished: {
            std::string text = Trim(response->DataAsText(), trimEnd);
            return {LooksLikeJson(text), false, std::move(text)};
        }
        case HttpRequestStates::Error:
        case HttpRequestStates::Aborted:
        case HttpRequestStates::ConnectionTimedOut:
        case HttpRequestStates::TimedOut:
            return {false, false, response->DataAsText()};
        default:
            return {false, true, {}};
    }
}

}  // namespace

std::map<TavrixServerSelector::Environment, TavrixServerSelector::EnvData> TavrixServerSelector::s_envMap =
    DefaultEnvMap();

TavrixServerSelector::ServerInfo::ServerInfo(const JsonValue& entry)
    : id(IntOf(entry, "i_id")),
      ip(TextOf(entry, "s_ip")),
      port(IntOf(entry, "i_port")),
      cbPort(IntOf(entry, "i_cb_port")) {}

TavrixServerSelector::ServerInfo::ServerInfo(std::string ip, int32_t port, int32_t cbPort)
    : ip(std::move(ip)), port(port), cbPort(cbPort) {}

void TavrixServerSelector::Register() {
    Engine::ComponentFactory::RegisterFieldless("TavrixStatic.TavrixServerSelector",
                                                [] { return std::make_shared<TavrixServerSelector>(); });
}

std::shared_ptr<Engine::Component> TavrixServerSelector::CloneComponent() const {
    return std::make_shared<TavrixServerSelector>();
}

std::string_view TavrixServerSelector::EnvironmentName(Environment environment) {
    switch (environment) {
        case Environment::Developer:
            return "Developer";
        case Environment::Velk1:
            return "Velk1";
        case Environment::Velk2:
            return "Velk2";
    }
    return {};
}

std::string TavrixServerSelector::GetBaseUrl() {
    if (hotfix_GetBaseUrl) {
        return hotfix_GetBaseUrl.Invoke<std::string>();
    }
    return s_envMap.at(ENV).m_baseUrl;
}

bool TavrixServerSelector::IsUseHot() {
    if (hotfix_IsUseHot) {
        return hotfix_IsUseHot.Invoke<bool>();
    }
    return s_envMap.at(ENV).m_hot;
}

std::string TavrixServerSelector::GetGameConfigUrl() {
    if (hotfix_GetGameConfigUrl) {
        return hotfix_GetGameConfigUrl.Invoke<std::string>();
    }
    return GetBaseUrl() + "svrlist.game_config.json";
}

std::string TavrixServerSelector::GetServerPoolUrl() {
    if (hotfix_GetServerPoolUrl) {
        return hotfix_GetServerPoolUrl.Invoke<std::string>();
    }
    return GetBaseUrl() + TextOf(Chosen(), "s_pool_url");
}

bool TavrixServerSelector::IsVerify() {
    if (hotfix_IsVerify) {
        return hotfix_IsVerify.Invoke<bool>();
    }
    return TextOf(Chosen(), "b_verify").starts_with('1');
}

void TavrixServerSelector::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    if (const Engine::Ptr<Engine::Transform> panel = GetTransform()->Find("MessagePanel")) {
        m_messagePanel = panel->GetWorldObject()->GetComponent<StaticMessagePanel>();
    }
    if (const Engine::Ptr<Engine::Transform> tip = GetTransform()->Find("TipText")) {
        m_tipText = tip->GetWorldObject()->GetComponent<Engine::Text>();
    }
}

void TavrixServerSelector::Start() {
    if (hotfix_Start) {
        return hotfix_Start.Invoke<void>(this);
    }
    SDKHandler::SdkInit();
    // Without a configuration server there is nothing to ask and nothing to update from.
    if (GetBaseUrl().empty()) {
        Engine::Debug::Log(std::string(cNoServer));
        NsLib::ResMgr::ResourceMgr::Instance().LoadConfigs({}, nullptr, false);
        return StartLoadRes();
    }
    GetGameConfig();
}

void TavrixServerSelector::Update() {
    if (hotfix_Update) {
        return hotfix_Update.Invoke<void>(this);
    }
    if (m_hotUpdate) {
        m_hotUpdate->Update();
    }
}

void TavrixServerSelector::SetTip(const std::string& text) const {
    if (m_tipText) {
        m_tipText->SetText(text);
    }
}

void TavrixServerSelector::GetGameConfig() {
    if (hotfix_GetGameConfig) {
        return hotfix_GetGameConfig.Invoke<void>(this);
    }
    SetTip("获取游戏配置中...");
    const Engine::Ptr<TavrixServerSelector> self(this);
    std::make_shared<HttpGetRequest>(GetGameConfigUrl(), [self](const auto& request, const auto& response) {
        if (self) {
            self->OnGameConfigRequestFinish(request, response);
        }
    })->Send();
}

void TavrixServerSelector::OnGameConfigRequestFinish(const std::shared_ptr<HttpGetRequest>& request,
                                                     const std::shared_ptr<HttpGetResponse>& response) {
    if (hotfix_OnGameConfigRequestFinish) {
        return hotfix_OnGameConfigRequestFinish.Invoke<void>(this, request, response);
    }
    const Received received = Receive(request, response, true);
    if (received.ignored) {
        return;
    }
    if (!received.accepted) {
        return FailGameConfig(received.text);
    }
    JsonValue document;
    try {
        document = StaticConfig::ParseJson(received.text);
    } catch (const Runtime::Exception& error) {
        return FailGameConfig(error.what());
    }
    OnGetGameConfig(document);
}

void TavrixServerSelector::OnGetGameConfig(const JsonValue& document) {
    if (hotfix_OnGetGameConfig) {
        return hotfix_OnGetGameConfig.Invoke<void>(this, document);
    }
    SetTip(std::string());
    bool refused = false;
    try {
        const JsonValue* chosen = nullptr;
        ForEachEntry(document, [&chosen](const JsonValue& entry) {
            if (TextOf(entry, "s_id") != EnvironmentName(ENV)) {
                return false;
            }
            chosen = &entry;
            return true;
        });
        if (!chosen) {
            return FailGameConfig(Runtime::Format("no entry for the environment {0}", EnvironmentName(ENV)));
        }
        s_gameConfig = std::make_shared<JsonValue>(*chosen);
        refused = IntOf(*s_gameConfig, "i_version") > VERSION;
    } catch (const Runtime::Exception& error) {
        return FailGameConfig(Describe(error));
    }
    if (refused) {
        return ShowMessageBox("当前版本过低，请前往Storvane更新版本", [] {
            if (Engine::Application* application = Engine::Application::Current()) {
                application->Quit();
            }
        });
    }
    GetServerInfo();
}

void TavrixServerSelector::GetServerInfo() {
    if (hotfix_GetServerInfo) {
        return hotfix_GetServerInfo.Invoke<void>(this);
    }
    SetTip("获取服务器配置中...");
    std::string url;
    try {
        url = GetServerPoolUrl();
    } catch (const Runtime::Exception& error) {
        return FailServerInfo(Describe(error));
    }
    const Engine::Ptr<TavrixServerSelector> self(this);
    std::make_shared<HttpGetRequest>(url, [self](const auto& request, const auto& response) {
        if (self) {
            self->OnServerInfoRequestFinish(request, response);
        }
    })->Send();
}

void TavrixServerSelector::OnServerInfoRequestFinish(const std::shared_ptr<HttpGetRequest>& request,
                                                     const std::shared_ptr<HttpGetResponse>& response) {
    if (hotfix_OnServerInfoRequestFinish) {
        return hotfix_OnServerInfoRequestFinish.Invoke<void>(this, request, response);
    }
    const Received received = Receive(request, response, false);
    if (received.ignored) {
        return;
    }
    if (!received.accepted) {
        return FailServerInfo(received.text);
    }
    JsonValue document;
    try {
        document = StaticConfig::ParseJson(received.text);
    } catch (const Runtime::Exception& error) {
        return FailServerInfo(error.what());
    }
    OnGetServerInfo(document);
}

void TavrixServerSelector::OnGetServerInfo(const JsonValue& document) {
    if (hotfix_OnGetServerInfo) {
        return hotfix_OnGetServerInfo.Invoke<void>(this, document);
    }
    SetTip(std::string());
    std::string updateUrl;
    try {
        const std::string index = TextOf(Chosen(), "i_server_index");
        ForEachEntry(document, [&index](const JsonValue& entry) {
            if (TextOf(entry, "i_id") != index) {
                return false;
            }
            s_serverInfo = std::make_shared<ServerInfo>(entry);
            return true;
        });
        if (IsUseHot()) {
            updateUrl = GetBaseUrl() + TextOf(Chosen(), "s_resources_url");
        }
    } catch (const Runtime::Exception& error) {
        return FailServerInfo(Describe(error));
    }
    if (!IsUseHot()) {
        NsLib::ResMgr::ResourceMgr::Instance().LoadConfigs({}, nullptr, false);
        return StartLoadRes();
    }
    const Engine::Ptr<Engine::Transform> panel = GetTransform()->Find("HotUpdate");
    TavrixHotUpdater::Launcher launcher{m_tipText, m_messagePanel, [this] { StartLoadRes(); }};
    m_hotUpdate = std::make_unique<TavrixHotUpdater>(std::move(launcher),
                                                     panel ? panel->GetWorldObject() : nullptr, updateUrl);
    Engine::Debug::Log(Runtime::Format("version = {0}, start hot update", VERSION));
}

void TavrixServerSelector::ShowMessageBox(const std::string& text, StaticMessagePanel::Callback action) {
    if (hotfix_ShowMessageBox) {
        return hotfix_ShowMessageBox.Invoke<void>(this, text, action);
    }
    if (m_messagePanel) {
        m_messagePanel->ShowMessageBox(text, std::move(action));
    } else {
        Engine::Debug::LogError("TavrixServerSelector: no message panel for \"" + text + "\"");
    }
}

void TavrixServerSelector::FailGameConfig(const std::string& detail) {
    Engine::Debug::LogError("获取游戏配置失败: " + detail);
    const Engine::Ptr<TavrixServerSelector> self(this);
    ShowMessageBox(std::string(cNetworkError), [self] {
        if (self) {
            self->GetGameConfig();
        }
    });
}

void TavrixServerSelector::FailServerInfo(const std::string& detail) {
    Engine::Debug::LogError("获取服务器信息失败: " + detail);
    const Engine::Ptr<TavrixServerSelector> self(this);
    ShowMessageBox(std::string(cNetworkError), [self] {
        if (self) {
            self->GetServerInfo();
        }
    });
}

void TavrixServerSelector::StartLoadRes() {
    if (hotfix_StartLoadRes) {
        return hotfix_StartLoadRes.Invoke<void>(this);
    }
    Engine::Debug::Log("Start Load");
    SetTip("游戏初始化中...");
    StartRoutine(LoadRes());
}

Engine::Routine TavrixServerSelector::LoadRes() {
    co_await StartRoutine(SDKHandler::Init(m_tipText));
    SetTip("加载资源中...");
    co_await Engine::WaitForNextFrame{};
    if (s_initHotUpdate) {
        s_initHotUpdate();
    }
    co_await Engine::WaitForNextFrame{};
    Engine::SceneManager::LoadScene("Main", Engine::LoadSceneMode::Single);
}

void TavrixServerSelector::ResetStatics() {
    s_envMap = DefaultEnvMap();
    s_gameConfig.reset();
    s_serverInfo.reset();
    s_initHotUpdate = nullptr;
}

}  // namespace TavrixStatic
