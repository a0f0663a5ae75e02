/*
 * Builds a new method handle on each call for one manager operation: a fixed name, the full names
 * of its parameter types, a void return and the full names of the given host types. The public
 * functions only choose the name and the parameter list, and Make does the rest. Nothing is cached
 * here, so a caller that wants to reuse a handle has to keep the pointer it gets.
 */
#include "hotupdate/adapters/ManagerHandles.h"

#include "game/GameManager.h"
#include "platform/ecs/RuntimeNames.h"

namespace qorm {
namespace {

// Order and duplicates are kept as given. Each pointer is dereferenced, so the list must hold no
// null; an empty list gives no names.
std::vector<std::string> Names(const std::vector<const Runtime::NativeType*>& types) {
    std::vector<std::string> names;
    for (const Runtime::NativeType* type : types) {
        names.push_back(type->FullName());
    }
    return names;
}

ManagerHandles::Handle Make(const char* name, const std::vector<const Runtime::NativeType*>& parameters,
                            const ManagerHandles::Hosts& hosts) {
    return std::make_shared<CrossBindingMethodInfo>(name, Names(parameters),
                                                    Runtime::NativeType::Void().FullName(), Names(hosts));
}

// Shared by OnBeforeEnterGame and OnEnterGame, so a change here alters both signatures at once.
std::vector<const Runtime::NativeType*> EntryParameters() {
    return {&Runtime::TypeOf<Ecs::World>(), &Runtime::TypeOf<Ecs::EntityManager>(),
            &Runtime::TypeOf<EGameMode>(), &Runtime::TypeOf<Manager::IGameModeInitArgs>()};
}

}  // namespace

ManagerHandles::Handle ManagerHandles::OnCreate(const Hosts& hosts) {
    return Make("OnCreate", {&Runtime::TypeOf<Manager::GameManager>()}, hosts);
}

ManagerHandles::Handle ManagerHandles::OnDestroy(const Hosts& hosts) {
    return Make("OnDestroy", {}, hosts);
}

ManagerHandles::Handle ManagerHandles::OnUpdate(const Hosts& hosts) {
    return Make("OnUpdate", {&Runtime::TypeOf<float>()}, hosts);
}

ManagerHandles::Handle ManagerHandles::OnBeforeEnterGame(const Hosts& hosts) {
    return Make("OnBeforeEnterGame", EntryParameters(), hosts);
}

ManagerHandles::Handle ManagerHandles::OnEnterGame(const Hosts& hosts) {
    return Make("OnEnterGame", EntryParameters(), hosts);
}

ManagerHandles::Handle ManagerHandles::OnExitGame(const Hosts& hosts) {
    return Make("OnExitGame", {}, hosts);
}

ManagerHandles::Handle ManagerHandles::OnResetGame(const Hosts& hosts) {
    return Make("OnResetGame", {}, hosts);
}

}  // namespace qorm
