#include "platform/ecs/TypeRegistry.h"

#include <deque>

namespace Ecs {
namespace {

// A deque keeps references to earlier entries valid while later lists register.
std::deque<TypeInfo>& Types() {
    static std::deque<TypeInfo> types;
    return types;
}

}  // namespace

TypeId TypeRegistry::Add(TypeInfo info) {
    assert(Count() + 1 < kMaxTypeCount && "too many component types");
    Types().push_back(std::move(info));
    return TypeId(Types().size());
}

const TypeInfo& TypeRegistry::Info(TypeId id) {
    assert(IsValid(id));
    return Types()[size_t(id - 1)];
}

std::string_view TypeRegistry::Name(TypeId id) {
    return IsValid(id) ? std::string_view(Info(id).name) : "None";
}

int TypeRegistry::Count() {
    return int(Types().size());
}

}  // namespace Ecs
