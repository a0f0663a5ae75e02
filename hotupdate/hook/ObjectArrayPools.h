#pragma once

#include <array>
#include <deque>
#include <memory>
#include <variant>
#include <vector>

#include "platform/runtime/Value.h"

namespace IL {

// An argument array of a bridge call; shared, because a pooled array outlives the call it served.
using ObjectArray = std::shared_ptr<std::vector<Runtime::Value>>;

// The pool of argument arrays by length. Main thread only, like every hooked call with a bridge.
class ObjectArrayPools {
public:
    class IPool {
    public:
        virtual ~IPool() = default;
        virtual ObjectArray New(int length) = 0;
        virtual void Delete(ObjectArray array) = 0;
    };

    // No pooling: a new array for every request.
    class DefaultPool final : public IPool {
    public:
        ObjectArray New(int length) override;
        void Delete(ObjectArray array) override;
    };

    // One entry per length 1 to 20 (another length raises IndexOutOfRangeException): empty, one spare
    // array, or a first-in first-out queue of them. Queues grow and never shrink.
    class QueuePool final : public IPool {
    public:
        ObjectArray New(int length) override;
        void Delete(ObjectArray array) override;

    private:
        using Entry = std::variant<std::monostate, ObjectArray, std::deque<ObjectArray>>;
        std::array<Entry, 20> m_pools;
    };

    // A list of spare arrays with holes: a request takes the first array of its length from the
    // front and leaves a hole; a returned array fills the first hole, or is appended.
    class ListPool final : public IPool {
    public:
        ObjectArray New(int length) override;
        void Delete(ObjectArray array) override;

    private:
        std::vector<ObjectArray> m_objs;
    };

    static ObjectArray New(int length);
    // Clears every element, then gives the array to the current pool; a null array raises
    // NullReferenceException.
    static void Delete(const ObjectArray& array);
    static void SetDefault();
    static void SetCurrent(std::shared_ptr<IPool> pool);

private:
    static std::shared_ptr<IPool>& Current();
};

}  // namespace IL
