// The launcher's two documents, a game config and a server list, each given as JSON: a document it
// cannot use ends in the network-error box, one whose build version is too high in the refusal box,
// and one it accepts chooses a "Velk2" entry and, from the list, no server or the one the entry names.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Errors.h"
#include "startup/TavrixServerSelector.h"

namespace {

using TavrixStatic::TavrixServerSelector;

struct Access : TavrixServerSelector {
    using TavrixServerSelector::ResetStatics;
};

bool TextIs(const TavrixServerSelector::JsonValue& entry, const char* key, const std::string& text) {
    try {
        return entry.is_object() && entry.contains(key) && StaticConfig::ToText(entry.at(key)) == text;
    } catch (const Runtime::Exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::SilenceLog();
    static Engine::Application app(Fuzz::ScratchSettings());
    Fuzz::FuzzInput input(data, size);
    const std::string configText = input.TakeText();
    const std::string serversText(input.Rest());
    TavrixServerSelector::JsonValue config;
    TavrixServerSelector::JsonValue servers;
    try {
        config = StaticConfig::ParseJson(configText);
        servers = StaticConfig::ParseJson(serversText);
    } catch (const Runtime::FormatException&) {
        return 0;
    }

    Access::ResetStatics();
    // No request may leave the process: every address is refused before it is sent.
    TavrixServerSelector::s_envMap.at(TavrixServerSelector::ENV) =
        TavrixServerSelector::EnvData(false, "none:");
    const auto root = app.CreateWorldObject("Launcher");
    const auto box = app.CreateWorldObject("MessagePanel");
    box->GetTransform()->SetParent(root->GetTransform());
    const auto panel = box->AddComponent<StaticMessagePanel>();
    panel->m_contentText = box->AddComponent<Engine::Text>();
    box->SetActive(false);
    const auto tip = app.CreateWorldObject("TipText");
    tip->GetTransform()->SetParent(root->GetTransform());
    const auto tipText = tip->AddComponent<Engine::Text>();
    const auto launcher = root->AddComponent<TavrixServerSelector>();
    const auto shown = [&] { return box->ActiveSelf() ? panel->m_contentText->GetText() : std::string(); };

    launcher->OnGetGameConfig(config);
    const std::string afterConfig = shown();
    const auto& chosen = TavrixServerSelector::s_gameConfig;
    if (afterConfig == "当前版本过低，请前往Storvane更新版本") {
        TAVRIX_FUZZ_CHECK(chosen && TextIs(*chosen, "s_id", "Velk2"));
        TAVRIX_FUZZ_CHECK(StaticConfig::ToInt(chosen->at("i_version")) > TavrixServerSelector::VERSION);
    } else if (afterConfig.empty()) {
        TAVRIX_FUZZ_CHECK(chosen && TextIs(*chosen, "s_id", "Velk2"));
        TAVRIX_FUZZ_CHECK(tipText->GetText() == "获取服务器配置中...");
        launcher->OnGetServerInfo(servers);
        const auto& server = TavrixServerSelector::s_serverInfo;
        if (shown().empty()) {
            TAVRIX_FUZZ_CHECK(tipText->GetText() == "加载资源中...");
            TAVRIX_FUZZ_CHECK(!server || server->id == StaticConfig::ToInt(chosen->at("i_server_index")));
        } else {
            TAVRIX_FUZZ_CHECK(shown() == "网络错误，请稍后再试");
        }
    } else {
        TAVRIX_FUZZ_CHECK(afterConfig == "网络错误，请稍后再试");
    }

    Engine::Object::Destroy(root);
    app.Step(0);
    return 0;
}
