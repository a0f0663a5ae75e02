#pragma once

#include <memory>
#include <string>

#include "hotupdate/serializer/AnyBase.h"
#include "hotupdate/serializer/AnyEnd.h"
#include "platform/engine/Log.h"

namespace qorm::Nested {

// A node whose children are of class T, one depth below it.
template <class Self, class T, int Depth>
class AnyID : public AnyBase {
public:
    std::shared_ptr<AnyBase> CreateSelf() const override { return std::make_shared<Self>(); }
    std::shared_ptr<AnyBase> CreateItem() const override { return std::make_shared<T>(); }

    AnyList items() const override { return AnyList(fields.begin(), fields.end()); }

    // A node of another class has no place here: it is reported and a null holds its slot.
    void SetItems(const AnyList& value) override {
        fields.clear();
        for (const std::shared_ptr<AnyBase>& node : value) {
            std::shared_ptr<T> item = std::dynamic_pointer_cast<T>(node);
            if (!item) {
                Engine::Debug::LogError("items add null!");
            }
            fields.push_back(std::move(item));
        }
    }

    std::shared_ptr<AnyBase> Create(const std::string& key, std::uint8_t flags) override {
        auto item = std::make_shared<T>();
        item->dataKey = key;
        item->typeFlags = flags;
        fields.push_back(item);
        return item;
    }

    bool Get(const std::string& key, std::shared_ptr<AnyBase>& node) const override {
        for (const std::shared_ptr<T>& item : fields) {
            if (Child(item).dataKey == key) {
                node = item;
                return true;
            }
        }
        node = nullptr;
        return false;
    }

    int depth() const override { return Depth; }

private:
    std::vector<std::shared_ptr<T>> fields;
};

// Each depth its own class, declared from the deepest up so that every child class is complete.
class Any7 final : public AnyID<Any7, AnyEnd, 7> {};
class Any6 final : public AnyID<Any6, Any7, 6> {};
class Any5 final : public AnyID<Any5, Any6, 5> {};
class Any4 final : public AnyID<Any4, Any5, 4> {};
class Any3 final : public AnyID<Any3, Any4, 3> {};
class Any2 final : public AnyID<Any2, Any3, 2> {};
class Any1 final : public AnyID<Any1, Any2, 1> {};
class Any0 final : public AnyID<Any0, Any1, 0> {};

}  // namespace qorm::Nested
