/*
 * Keeps one process-wide table of hook slots, which each slot enters from its own constructor, and
 * finds them again by class and slot name. Installing a bridge changes only the slot itself, under
 * the slot's own lock, so it never waits for the table.
 */
#include "hotupdate/hook/HookSlot.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace IL {
namespace {

struct SlotTable {
    std::mutex mutex;
    std::unordered_map<const Runtime::NativeType*, std::vector<HookSlot*>> byType;
    // Each class once, in filing order; iterating the hash map would give no dependable order.
    std::vector<const Runtime::NativeType*> order;
};

// Slots are static objects of many classes, so the table is built on first use, whichever slot is
// constructed first.
SlotTable& Slots() {
    static SlotTable table;
    return table;
}

}  // namespace

// The method is filed through m_type, so m_type must stay declared before m_method. Name later
// finds the method among the overloads by this same address.
HookSlot::HookSlot(TypeSource type, MethodSource method, int declaredIndex)
    : m_type(&type()), m_method(&m_type->AddMethod(method())), m_declaredIndex(declaredIndex) {
    SlotTable& table = Slots();
    std::lock_guard lock(table.mutex);
    auto& slots = table.byType[m_type];
    if (slots.empty()) {
        table.order.push_back(m_type);
    }
    slots.push_back(this);
}

std::vector<HookSlot*> HookSlot::All() {
    SlotTable& table = Slots();
    std::lock_guard lock(table.mutex);
    std::vector<HookSlot*> all;
    for (const Runtime::NativeType* type : table.order) {
        const auto& slots = table.byType[type];
        all.insert(all.end(), slots.begin(), slots.end());
    }
    return all;
}

void HookSlot::SetBridge(std::shared_ptr<DelegateBridge> bridge) {
    // Read before the swap, after which the parameter holds the replaced bridge.
    DelegateBridge* const active = bridge.get();
    {
        const std::lock_guard lock(m_bridgeLock);
        m_bridge.swap(bridge);
    }
    m_active.store(active, std::memory_order_release);
    // The replaced bridge goes here, outside the lock.
}

void HookSlot::ThrowEmptied() {
    throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
}

std::string HookSlot::Name() const {
    const bool constructor = m_method->IsConstructor();
    const auto overloads = constructor ? m_type->Constructors() : m_type->FindMethodInfo(m_method->Name());
    std::string name = constructor ? "_c__Hotfix_ctor" : "__Hotfix_" + m_method->Name();
    int index = -1;
    // For the second of two Add overloads the index is 1 and the name "__Hotfix_Add_1". A lone
    // method gets no suffix and keeps -1, which is what its declaration passes.
    if (overloads.size() > 1) {
        index = static_cast<int>(std::find(overloads.begin(), overloads.end(), m_method) - overloads.begin());
        name += "_" + std::to_string(index);
    }
    assert(index == m_declaredIndex && "the hook declaration's overload number is not the overload order");
    return name;
}

HookSlot* HookSlot::Find(std::string_view typeFullName, std::string_view slotName) {
    const Runtime::NativeType* type = Runtime::NativeType::Find(typeFullName);
    if (!type) {
        return nullptr;
    }
    // Copied out so that Name, which queries the type's methods, runs without the table lock.
    std::vector<HookSlot*> candidates;
    {
        SlotTable& table = Slots();
        std::lock_guard lock(table.mutex);
        if (const auto found = table.byType.find(type); found != table.byType.end()) {
            candidates = found->second;
        }
    }
    const auto slot = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const HookSlot* candidate) { return candidate->Name() == slotName; });
    return slot == candidates.end() ? nullptr : *slot;
}

}  // namespace IL
