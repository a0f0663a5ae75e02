#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ptr.h"

namespace qorm::Nested {

class AnyBase;
using AnyList = std::vector<std::shared_ptr<AnyBase>>;

// One node of the tree form: a value's text, reference, type name and counts, and children below it.
// Each depth has its own class (Any0 the root to Any7, then AnyEnd), so a tree is at most nine levels
// deep and only the last level cannot take children.
class AnyBase {
public:
    virtual ~AnyBase() = default;

    // A field name, "[i]" for a list element, "key:i" or "value:i" for a dictionary entry, ".root".
    std::string dataKey;
    std::optional<std::string> typeName;
    // 0 null, 1 present, 2 a record without fields.
    std::uint8_t valueType = 0;
    std::uint8_t typeFlags = 0;
    std::optional<std::string> baseValue;
    Engine::Ptr<Engine::Object> engineObj;
    std::int32_t listCount = 0;
    std::uint8_t elementTypeFlags = 0;

    virtual std::shared_ptr<AnyBase> CreateSelf() const = 0;
    virtual std::shared_ptr<AnyBase> CreateItem() const = 0;
    // A copy of the children: changing it changes nothing here.
    virtual AnyList items() const = 0;
    virtual void SetItems(const AnyList& value) = 0;
    virtual std::shared_ptr<AnyBase> Create(const std::string& key, std::uint8_t typeFlags) = 0;
    virtual bool Get(const std::string& key, std::shared_ptr<AnyBase>& node) const = 0;
    virtual int depth() const = 0;

    std::shared_ptr<AnyBase> clone() const;
    // Copies the node's own values, not its children.
    void CopyTo(AnyBase& node) const;
    // Merges an older tree into a newer one: the older order, the newer nodes where both have a key
    // (with the older descendants blended under them), then what only the newer one has.
    static void Blend(const std::shared_ptr<AnyBase>& now, const std::shared_ptr<AnyBase>& old);

    static constexpr int LeafDepth = 8;

protected:
    // Dereferences a child slot, which holds null where a wrong node was given.
    static AnyBase& Child(const std::shared_ptr<AnyBase>& node);
};

}  // namespace qorm::Nested
