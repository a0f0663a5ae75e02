#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/engine/Asset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The engine's data asset: a data object of a registered kind, authored in the store as an ".asset"
// file holding {"type": "<the kind's full name>", ...the kind's fields}.
class DataAsset : public Asset {
public:
    struct Kind {
        std::string fullName;
        std::type_index type;
        std::type_index directBase;
        std::function<std::shared_ptr<DataAsset>()> create;
    };

    using Asset::Asset;

    // Takes the authored fields; false fails the load (the kind logs why).
    virtual bool Read(const nlohmann::json& fields);

    // Makes kind T, whose direct base is Base, known under its full name; a kind is registered once.
    template <class T, class Base = DataAsset>
    static void RegisterKind(std::string fullName) {
        static_assert(std::is_base_of_v<Base, T> && std::is_base_of_v<DataAsset, Base>);
        Register(Kind{std::move(fullName), typeid(T), typeid(Base), [] { return std::make_shared<T>(); }});
    }
    static const Kind* FindKind(std::type_index type);
    static const Kind* FindKind(std::string_view fullName);
    // True when kind `type` is `base` or reaches it through registered direct bases.
    static bool IsKindOf(std::type_index type, std::type_index base);

private:
    static void Register(Kind kind);
};

TAVRIX_NATIVE_CLASS(DataAsset, "Engine.DataAsset", Asset);

}  // namespace Engine
