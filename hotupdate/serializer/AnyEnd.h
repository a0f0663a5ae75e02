#pragma once

#include "hotupdate/serializer/AnyBase.h"

namespace qorm::Nested {

// The deepest node: holds its own values only; every child operation fails.
class AnyEnd final : public AnyBase {
public:
    std::shared_ptr<AnyBase> CreateSelf() const override;
    std::shared_ptr<AnyBase> CreateItem() const override;
    AnyList items() const override;
    void SetItems(const AnyList& value) override;
    std::shared_ptr<AnyBase> Create(const std::string& key, std::uint8_t typeFlags) override;
    bool Get(const std::string& key, std::shared_ptr<AnyBase>& node) const override;
    int depth() const override { return LeafDepth; }
};

}  // namespace qorm::Nested
