#pragma once

#include <memory>

#include "game/IDynamicManager.h"
#include "hotupdate/adapters/AdapterProxy.h"
#include "hotupdate/adapters/ManagerHandles.h"

namespace qorm {

// Managed classes implementing Manager.IDynamicManager reach the game manager as an Adapter.
class IDynamicManagerAdapter final : public Script::CrossBindingAdaptor {
public:
    class Adapter final : public Manager::IDynamicManager, public AdapterProxy {
    public:
        using AdapterProxy::AdapterProxy;

        void OnCreate(Manager::GameManager& manager) override;
        void OnDestroy() override;
        void OnUpdate(float deltaTime) override;

        static void ReleaseStaticField();

    private:
        struct Handles {
            ManagerHandles::Handle mOnCreate_0;
            ManagerHandles::Handle mOnDestroy_1;
            ManagerHandles::Handle mOnUpdate_2;
            static Handles Create();
        };
    };

    const Runtime::NativeType* BaseHostType() const override;
    const Runtime::NativeType& AdaptorType() const override;
    Runtime::Value CreateHostInstance(std::shared_ptr<Script::Object> instance) const override;
};

TAVRIX_NATIVE_CLASS(IDynamicManagerAdapter::Adapter, "qorm.IDynamicManagerAdapter+Adapter",
                    Manager::IDynamicManager, Manager::IManager, Manager::IUpdater, Script::IAdapterInstance);

}  // namespace qorm
