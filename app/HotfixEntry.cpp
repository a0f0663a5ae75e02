#include "app/HotfixEntry.h"

#include <cassert>
#include <cstddef>
#include <span>
#include <string>

#include "app/TableBootstrap.h"
#include "hotupdate/hook/L.h"
#include "platform/script/Domain.h"
#include "platform/script/Host.h"
#include "platform/script/ManagedException.h"
#include "platform/script/Object.h"
#include "resources/ResourceMgr.h"

namespace {

constexpr const char* kAssembly = "resources/@dll/tavrixhotfix.bytes";
constexpr const char* kEntryClass = "Tavrix.Main";

// The tables that the entry's Init is loading, for the native calls it makes meanwhile.
TableBootstrap* s_loading = nullptr;

TableBootstrap& Loading() {
    if (!s_loading) {
        throw Runtime::InvalidOperationException("The tables load only during the entry's Init.");
    }
    return *s_loading;
}

int InitializeActionCount() {
    return int(Loading().ActionCount());
}

void RunInitializeAction(int index) {
    if (index < 0) {
        throw Runtime::ArgumentOutOfRangeException("There is no loading action " + std::to_string(index) +
                                                   ".");
    }
    Loading().RunAction(std::size_t(index));
}

void Log(const Runtime::Value& message) {
    qorm::L::Log(message);
}

void LogError(const Runtime::Value& message) {
    qorm::L::LogError(message);
}

void RegisterNatives() {
    static bool registered = false;
    if (registered) {
        return;
    }
    Script::Host::AddNative<&InitializeActionCount>("StaticConfig.ConfigInitializer::InitializeActionCount");
    Script::Host::AddNative<&RunInitializeAction>("StaticConfig.ConfigInitializer::RunInitializeAction");
    Script::Host::AddNative<&Log>("qorm.L::Log");
    Script::Host::AddNative<&LogError>("qorm.L::LogError");
    registered = true;
}

std::span<const std::byte> AsBytes(const std::vector<std::uint8_t>& bytes) {
    return std::as_bytes(std::span(bytes));
}

}  // namespace

HotfixEntry::HotfixEntry() = default;
HotfixEntry::~HotfixEntry() = default;

bool HotfixEntry::Start(ClientReport& report) {
    TableBootstrap tables(report);
    ClientReport::Section& section = report.AddSection("hot-update assembly");
    const auto bytes = NsLib::ResMgr::ResourceMgr::Instance().LoadBytes(
        kAssembly, NsLib::ResMgr::ResourceCacheType::rctNone);
    std::optional<Script::Type> entry;
    if (bytes) {
        RegisterNatives();
        m_domain = std::make_unique<Script::Domain>("tavrixhotfix");
        try {
            m_domain->LoadAssembly(AsBytes(*bytes), "tavrixhotfix.dll");
            entry = m_domain->FindType(kEntryClass);
        } catch (const Runtime::Exception& error) {
            qorm::L::LogException(error);
        }
    }
    if (!entry) {
        qorm::L::LogErrorFormat("type:{0} not find!", kEntryClass);
        section.Summary("not loaded; the client loaded the tables");
        return tables.Run();
    }

    struct Loading {
        explicit Loading(TableBootstrap& tables) { s_loading = &tables; }
        ~Loading() { s_loading = nullptr; }
    } loading(tables);
    bool ran = true;
    try {
        m_entry = Script::Object::New(*entry);
        // An entry without Init has nothing to start.
        if (entry->FindMethod("Init", 0)) {
            m_entry->Invoke("Init", {});
        }
    } catch (const Runtime::Exception& error) {
        qorm::L::LogException(error);
        ran = false;
    }
    section.Summary(std::string(kEntryClass) + (ran ? ".Init ran from " : ".Init failed in ") + kAssembly);
    return tables.Finish();
}
