#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "hotupdate/adapters/AdapterProxy.h"
#include "hotupdate/adapters/IEnumerableAdapter.h"
#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/Method.h"

namespace qorm {

// Lets an interpreted enumerator stand where native code expects an enumerator object, such as an
// engine routine stepped once a frame. Registered by nothing in the system: a domain that wants
// interpreted routines is given it.
class RoutineAdapter final : public Script::CrossBindingAdaptor {
public:
    // Each operation finds its method on the object's class at its first use, without parameters, and
    // never looks again, found or not.
    class Adaptor final : public IEnumerator_1_Object,
                          public IDisposable,
                          public IEnumerator,
                          public AdapterProxy {
    public:
        explicit Adaptor(std::shared_ptr<Script::Object> instance);

        // "get_Current", else the explicit implementation; null when neither exists.
        Runtime::Value Current() override;
        void Dispose() override;
        // False without "MoveNext"; a result that is not a boolean is an invalid-cast error.
        bool MoveNext() override;
        Runtime::Value PlainCurrent() override { return Current(); }
        void Reset() override;

    private:
        struct Resolved {
            std::optional<Script::Method> method;
            bool got = false;
        };
        const std::optional<Script::Method>& Find(Resolved& slot, std::initializer_list<const char*> names);
        Runtime::Value Call(Resolved& slot, std::initializer_list<const char*> names);

        Resolved mCurrentMethod;
        Resolved mDisposeMethod;
        Resolved mMoveNextMethod;
        Resolved mResetMethod;
    };

    const Runtime::NativeType* BaseHostType() const override { return nullptr; }
    std::vector<const Runtime::NativeType*> BaseHostTypes() const override;
    const Runtime::NativeType& AdaptorType() const override;
    Runtime::Value CreateHostInstance(std::shared_ptr<Script::Object> instance) const override;
};

TAVRIX_NATIVE_CLASS(RoutineAdapter::Adaptor, "qorm.RoutineAdapter+Adaptor", IEnumerator_1_Object, IDisposable,
                    IEnumerator, Script::IAdapterInstance);

}  // namespace qorm
