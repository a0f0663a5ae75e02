/*
 * Starts the hot-update assembly and settles which side loads the tables. Start binds the natives,
 * then runs hotMgr::Init with s_loading pointing at its own local TableBootstrap; the loading
 * natives reach that object through the pointer and throw while it is null. Afterwards a missing
 * entry instance sends Start to TableBootstrap::Run, while a present one leaves just Finish to
 * judge the result.
 */
#include "app/HotfixEntry.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/TableBootstrap.h"
#include "hotupdate/hook/HookSlot.h"
#include "hotupdate/hook/L.h"
#include "hotupdate/runtime/hotMgr.h"
#include "platform/runtime/Errors.h"
#include "platform/script/Host.h"

namespace {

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
    // Tested before the cast: as a std::size_t, -1 would become the largest value, and the error
    // would name that number instead of -1.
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
    // Set last, so a registration that throws midway is tried again from the first native on the
    // next Start.
    registered = true;
}

}  // namespace

HotfixEntry::HotfixEntry() = default;

// The run ends here: the domain unloads while the engine and the runtime still stand.
HotfixEntry::~HotfixEntry() {
    qorm::hotMgr::ReleaseAll();
}

bool HotfixEntry::Start(ClientReport& report) {
    TableBootstrap tables(report);
    ClientReport::Section& section = report.AddSection("hot-update assembly");
    RegisterNatives();
    {
        // The destructor clears s_loading on the way out of the block, also when Init throws, so
        // the pointer is gone before `tables` is.
        struct Loading {
            explicit Loading(TableBootstrap& tables) { s_loading = &tables; }
            ~Loading() { s_loading = nullptr; }
        } loading(tables);
        qorm::hotMgr::Init();
    }
    const std::shared_ptr<qorm::RefType>& entry = qorm::hotMgr::RefType();
    if (!entry || entry->Instance().IsNull()) {
        section.Summary("not loaded; the client loaded the tables");
        return tables.Run();
    }
    section.Summary(entry->FullName() + ".Init ran from " + qorm::hotMgr::cAssemblyFile);
    std::vector<std::string> replaced;
    for (const IL::HookSlot* slot : qorm::hotMgr::Fields()) {
        replaced.push_back(slot->DeclaringType().FullName() + "." + slot->Name());
    }
    // The slots are kept unordered; the report lists them by name.
    std::sort(replaced.begin(), replaced.end());
    for (const std::string& name : replaced) {
        section.Line("replaced " + name);
    }
    for (const std::string& type : qorm::hotMgr::AutoInits()) {
        section.Line("automatic Init of " + type);
    }
    // Finish instead of Run, which would repeat the loading actions and add their rows to the
    // total a second time.
    return tables.Finish();
}
