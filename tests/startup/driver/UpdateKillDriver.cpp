// Runs one resource update against a server, in its own process, so that a test can kill it.
// Arguments: the update address, the data folder, the CA file, a kill point and its count (which
// call of that point kills). Exits 0 when the update ended, 3 when it reported an error, 4 when it
// did not end in time; a kill point ends it with SIGKILL.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "foundation/TimerMgr.h"
#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/DelegateBridge.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Application.h"
#include "startup/AutoUpdateMgr.h"
#include "startup/WebRequest.h"

namespace {

using AutoUpdate::AutoUpdateCfgItem;

[[noreturn]] void Die() {
    std::raise(SIGKILL);
    std::abort();
}

// Replaces a hooked method by `before` followed by its own body.
void Intercept(const char* type, const char* name, std::function<void(std::span<Runtime::Value>)> before) {
    IL::HookSlot* slot = IL::HookSlot::Find(type, name);
    if (!slot) {
        std::cerr << "no slot " << type << " " << name << "\n";
        std::exit(5);
    }
    auto holder = std::make_shared<std::shared_ptr<IL::DelegateBridge>>();
    *holder = std::make_shared<IL::DelegateBridge>(
        std::make_shared<IL::CallableMethod>([slot, holder, before](std::span<Runtime::Value> args) {
            before(args);
            slot->SetBridge(nullptr);
            const Runtime::Value result = slot->Method().Invoke(args[0], args.subspan(1));
            slot->SetBridge(*holder);
            return result;
        }));
    slot->SetBridge(*holder);
}

void Arm(const std::string& point, int count, const std::filesystem::path& w) {
    auto calls = std::make_shared<int>(0);
    const auto due = [calls, count] { return ++*calls == count; };
    if (point == "download" || point == "downloaded") {
        const bool done = point == "downloaded";
        Intercept("AutoUpdate.AutoUpdateMgr", "__Hotfix_DownloadUpdateToUpdateTxt",
                  [done, due](std::span<Runtime::Value> args) {
                      const auto item = args[1].Cast<AutoUpdateCfgItem>();
                      if (item.isDone == done && item.readBytes > 0 && due()) {
                          Die();
                      }
                  });
    } else if (point == "save") {
        // Dies with half a new progress file written beside the old one.
        Intercept(
            "AutoUpdate.AutoUpdateCfgFile", "__Hotfix_SaveToLastFile", [due, w](std::span<Runtime::Value>) {
                if (due()) {
                    std::ofstream(w / "update.txt.tmp", std::ios::binary) << std::string("\x05\x00\x00", 3);
                    Die();
                }
            });
    } else if (point == "install") {
        Intercept("AutoUpdate.AutoUpdateFinishState", "__Hotfix_InstallFile",
                  [due](std::span<Runtime::Value>) {
                      if (due()) {
                          Die();
                      }
                  });
    } else if (point == "version") {
        Intercept("AutoUpdate.AutoUpdateMgr", "__Hotfix_ServerResVerToClientResVer",
                  [](std::span<Runtime::Value>) { Die(); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: " << argv[0] << " <address> <data folder> <ca file> <kill point> <count>\n";
        return 2;
    }
    const std::filesystem::path root = argv[2];
    Engine::Settings settings = Engine::Settings::Defaults(root / "data");
    settings.persistentDataPath = root / "persistent";
    settings.streamingAssetsPath = root / "package";
    Engine::Application application(settings);
    NsHttpClient::WebRequest::SetCaFile(argv[3]);
    Arm(argv[4], std::atoi(argv[5]), settings.persistentDataPath);

    AutoUpdate::AutoUpdateMgr& manager = AutoUpdate::AutoUpdateMgr::Instance();
    int status = 4;
    manager.OnStateChanged = [&status](AutoUpdate::AutoUpdateState state) {
        if (state == AutoUpdate::AutoUpdateState::auEnd) {
            status = 0;
        }
    };
    manager.OnError = [&status](AutoUpdate::AutoUpdateErrorType, int) { status = 3; };
    manager.StartAutoUpdate(argv[1], 5, 65536);
    for (int frame = 0; frame < 20000 && status == 4; ++frame) {
        application.Step(0.016f);
        TimerMgr::Instance().UnScaleTick(0.033f);
        manager.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    application.GetPreferences().Save();
    return status;
}
