#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hotupdate/adapters/AdapterProxy.h"
#include "hotupdate/adapters/List.h"

namespace qorm {

// Managed classes derived from a list of the runtime reach native code as an Adapter: a native list
// of its own storage, which native code uses without entering managed code. Its twelve members
// reach the managed class's methods of the same name and signature; nothing native calls them.
template <class T, class Names>
class ListAdapter final : public Script::CrossBindingAdaptor {
public:
    class Adapter final : public List<T>, public AdapterProxy {
    public:
        Adapter() = default;
        explicit Adapter(std::shared_ptr<Script::Object> instance) : AdapterProxy(std::move(instance)) {}

        Runtime::Value GetEnumerator() { return Forward(H().mGetEnumerator_0); }
        bool IsReadOnly() { return Forward(H().mget_IsReadOnly_1).template Cast<bool>(); }
        void SetItem(int index, int value) { Forward(H().mset_Item_2, index, value); }
        int Add(const Runtime::Value& value) { return Forward(H().mAdd_3, value).template Cast<int>(); }
        bool Contains(const Runtime::Value& value) {
            return Forward(H().mContains_4, value).template Cast<bool>();
        }
        bool IsFixedSize() { return Forward(H().mget_IsFixedSize_5).template Cast<bool>(); }
        int IndexOf(const Runtime::Value& value) {
            return Forward(H().mIndexOf_6, value).template Cast<int>();
        }
        void Insert(int index, const Runtime::Value& value) { Forward(H().mInsert_7, index, value); }
        void Remove(const Runtime::Value& value) { Forward(H().mRemove_8, value); }
        void CopyTo(const Runtime::Value& array, int index) { Forward(H().mCopyTo_9, array, index); }
        Runtime::Value SyncRoot() { return Forward(H().mget_SyncRoot_10); }
        bool IsSynchronized() { return Forward(H().mget_IsSynchronized_11).template Cast<bool>(); }

        static void ReleaseStaticField() { StaticHandles<Handles>::Release(); }

    private:
        using Handle = std::shared_ptr<CrossBindingMethodInfo>;
        struct Handles {
            Handle mGetEnumerator_0, mget_IsReadOnly_1, mset_Item_2, mAdd_3, mContains_4, mget_IsFixedSize_5,
                mIndexOf_6, mInsert_7, mRemove_8, mCopyTo_9, mget_SyncRoot_10, mget_IsSynchronized_11;

            static Handles Create() {
                const auto make = [](const char* name, std::vector<std::string> parameters,
                                     const char* result) {
                    return std::make_shared<CrossBindingMethodInfo>(
                        name, std::move(parameters), result,
                        std::vector<std::string>{Runtime::TypeOf<List<T>>().FullName()});
                };
                return {make("GetEnumerator", {}, "System.Collections.IEnumerator"),
                        make("get_IsReadOnly", {}, "System.Boolean"),
                        make("set_Item", {"System.Int32", "System.Object"}, "System.Void"),
                        make("Add", {"System.Object"}, "System.Int32"),
                        make("Contains", {"System.Object"}, "System.Boolean"),
                        make("get_IsFixedSize", {}, "System.Boolean"),
                        make("IndexOf", {"System.Object"}, "System.Int32"),
                        make("Insert", {"System.Int32", "System.Object"}, "System.Void"),
                        make("Remove", {"System.Object"}, "System.Void"),
                        make("CopyTo", {"System.Array", "System.Int32"}, "System.Void"),
                        make("get_SyncRoot", {}, "System.Object"),
                        make("get_IsSynchronized", {}, "System.Boolean")};
            }
        };
        static const Handles& H() { return StaticHandles<Handles>::Get(); }

        TAVRIX_DETAIL_NATIVE_CLASS(friend, Adapter, Names::adapter, List<T>, Script::IAdapterInstance);
    };

    const Runtime::NativeType* BaseHostType() const override { return &Runtime::TypeOf<List<T>>(); }
    const Runtime::NativeType& AdaptorType() const override { return Runtime::TypeOf<Adapter>(); }
    Runtime::Value CreateHostInstance(std::shared_ptr<Script::Object> instance) const override {
        return Runtime::Value::Box(std::make_shared<Adapter>(std::move(instance)));
    }
};

struct HotInstanceListNames {
    static constexpr const char* adapter = "qorm.List_1_HotInstanceAdapter+Adapter";
};
struct ByteListNames {
    static constexpr const char* adapter = "qorm.List_1_ByteAdapter+Adapter";
};
struct UInt64ListNames {
    static constexpr const char* adapter = "qorm.List_1_UInt64Adapter+Adapter";
};
struct UInt64ListListNames {
    static constexpr const char* adapter = "qorm.List_1_List_1_UInt64Adapter+Adapter";
};

using List_1_HotInstanceAdapter = ListAdapter<Runtime::Value, HotInstanceListNames>;
using List_1_ByteAdapter = ListAdapter<std::uint8_t, ByteListNames>;
using List_1_UInt64Adapter = ListAdapter<std::uint64_t, UInt64ListNames>;
using List_1_List_1_UInt64Adapter = ListAdapter<std::shared_ptr<List<std::uint64_t>>, UInt64ListListNames>;

}  // namespace qorm
