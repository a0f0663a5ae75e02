#pragma once

#include <memory>

#include "game/IManager.h"
#include "hotupdate/adapters/AdapterProxy.h"
#include "hotupdate/adapters/ManagerHandles.h"

namespace qorm {

// Managed classes implementing Manager.IManager reach the game manager as an Adapter.
class IManagerAdapter final : public Script::CrossBindingAdaptor {
public:
    class Adapter final : public Manager::IManager, public AdapterProxy {
    public:
        using AdapterProxy::AdapterProxy;

        void OnCreate(Manager::GameManager& manager) override;
        void OnDestroy() override;

        static void ReleaseStaticField();

    private:
        struct Handles {
            ManagerHandles::Handle mOnCreate_0;
            ManagerHandles::Handle mOnDestroy_1;
            static Handles Create();
        };
    };

    const Runtime::NativeType* BaseHostType() const override;
    const Runtime::NativeType& AdaptorType() const override;
    Runtime::Value CreateHostInstance(std::shared_ptr<Script::Object> instance) const override;
};

TAVRIX_NATIVE_CLASS(IManagerAdapter::Adapter, "qorm.IManagerAdapter+Adapter", Manager::IManager,
                    Script::IAdapterInstance);

}  // namespace qorm
