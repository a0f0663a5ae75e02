#include "hotupdate/serializer/AnyBase.h"

#include <unordered_map>

#include "platform/runtime/Errors.h"

namespace qorm::Nested {

AnyBase& AnyBase::Child(const std::shared_ptr<AnyBase>& node) {
    if (!node) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object");
    }
    return *node;
}

void AnyBase::CopyTo(AnyBase& node) const {
    node.dataKey = dataKey;
    node.typeName = typeName;
    node.valueType = valueType;
    node.typeFlags = typeFlags;
    node.baseValue = baseValue;
    node.engineObj = engineObj;
    node.listCount = listCount;
    node.elementTypeFlags = elementTypeFlags;
}

// The leaf takes no children, so it has none to copy or merge.
std::shared_ptr<AnyBase> AnyBase::clone() const {
    std::shared_ptr<AnyBase> copy = CreateSelf();
    CopyTo(*copy);
    if (depth() < LeafDepth) {
        AnyList children;
        for (const std::shared_ptr<AnyBase>& child : items()) {
            children.push_back(Child(child).clone());
        }
        copy->SetItems(children);
    }
    return copy;
}

void AnyBase::Blend(const std::shared_ptr<AnyBase>& now, const std::shared_ptr<AnyBase>& old) {
    if (!old || Child(now).depth() >= LeafDepth || old->depth() >= LeafDepth) {
        return;
    }
    const AnyList newer = now->items();
    std::unordered_map<std::string, std::shared_ptr<AnyBase>> byKey;
    for (const std::shared_ptr<AnyBase>& n : newer) {
        if (!byKey.emplace(Child(n).dataKey, n).second) {
            throw Runtime::ArgumentException("An item with the same key has already been added.");
        }
    }
    AnyList blended;
    for (const std::shared_ptr<AnyBase>& o : old->items()) {
        const auto found = byKey.find(Child(o).dataKey);
        if (found == byKey.end()) {
            blended.push_back(o);
            continue;
        }
        blended.push_back(found->second);
        Blend(found->second, o);
        byKey.erase(found);
    }
    for (const std::shared_ptr<AnyBase>& n : newer) {
        if (byKey.contains(n->dataKey)) {
            blended.push_back(n);
        }
    }
    now->SetItems(blended);
}

}  // namespace qorm::Nested
