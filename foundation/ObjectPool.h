#pragma once

#include <functional>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

namespace Utils {

// Last-in first-out store of reusable objects. The reset action runs when an object is stored and
// again when it is taken out; objects made fresh (pre-made or on an empty pool) are not reset.
template <class T>
class ObjectPool {
public:
    using CreateFunc = std::function<std::shared_ptr<T>()>;
    using ResetAction = std::function<void(const std::shared_ptr<T>&)>;

    void Init(int poolSize, CreateFunc createFunc, ResetAction resetAction) {
        m_objStack.clear();
        m_createFunc = std::move(createFunc);
        m_resetAction = std::move(resetAction);
        for (int i = 0; i < poolSize; ++i) {
            m_objStack.push_back(Create());
        }
    }

    std::shared_ptr<T> GetObject() {
        if (m_objStack.empty()) {
            return Create();
        }
        std::shared_ptr<T> obj = std::move(m_objStack.back());
        m_objStack.pop_back();
        Reset(obj);
        return obj;
    }

    void Store(std::shared_ptr<T> obj) {
        if (!obj) {
            return;
        }
        Reset(obj);
        m_objStack.push_back(std::move(obj));
    }

    void Clear() { m_objStack.clear(); }
    int Count() const { return static_cast<int>(m_objStack.size()); }

    // Resting objects, top first.
    auto GetIter() const { return std::views::reverse(m_objStack); }

private:
    std::shared_ptr<T> Create() const { return m_createFunc ? m_createFunc() : std::make_shared<T>(); }
    void Reset(const std::shared_ptr<T>& obj) const {
        if (m_resetAction) {
            m_resetAction(obj);
        }
    }

    std::vector<std::shared_ptr<T>> m_objStack;
    ResetAction m_resetAction;
    CreateFunc m_createFunc;
};

}  // namespace Utils
