/*
 * Lends out argument arrays by exact length and takes them back for reuse. New and Delete pass
 * through one current pool, which is the queue pool until another is set. Delete blanks an array
 * before the pool stores it, so a reused array looks like a new one.
 */
#include "hotupdate/hook/ObjectArrayPools.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/Errors.h"

namespace IL {
namespace {

// Zero gives an empty array. A negative length is refused before the cast, which would turn it
// into a huge size.
ObjectArray MakeArray(int length) {
    if (length < 0) {
        throw Runtime::OverflowException("Arithmetic operation resulted in an overflow.");
    }
    return std::make_shared<std::vector<Runtime::Value>>(static_cast<std::size_t>(length));
}

// Also serves as the null check for callers that ignore the result.
int LengthOf(const ObjectArray& array) {
    if (!array) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    return static_cast<int>(array->size());
}

}  // namespace

ObjectArray ObjectArrayPools::DefaultPool::New(int length) {
    return MakeArray(length);
}

// Nothing is kept: the array is freed when its last owner lets go.
void ObjectArrayPools::DefaultPool::Delete(ObjectArray) {}

ObjectArray ObjectArrayPools::QueuePool::New(int length) {
    if (length < 1 || length > static_cast<int>(m_pools.size())) {
        throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    // Length n lives at index n - 1, so zero has no entry and is refused above. An entry holds
    // nothing, one array or a queue.
    Entry& entry = m_pools[static_cast<std::size_t>(length - 1)];
    if (auto* single = std::get_if<ObjectArray>(&entry)) {
        ObjectArray array = std::move(*single);
        // Without this the entry would still count as holding an array, and the next New would
        // return null.
        entry = std::monostate{};
        return array;
    }
    // An entry that has become a queue stays one even when drained; an empty queue falls through
    // to a new array.
    if (auto* queue = std::get_if<std::deque<ObjectArray>>(&entry); queue && !queue->empty()) {
        ObjectArray array = std::move(queue->front());
        queue->pop_front();
        return array;
    }
    return MakeArray(length);
}

void ObjectArrayPools::QueuePool::Delete(ObjectArray array) {
    const int length = LengthOf(array);
    if (length < 1 || length > static_cast<int>(m_pools.size())) {
        throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    // Returning three arrays of length 2 stores the first alone in entry 1, turns the entry into a
    // queue with the second and appends the third.
    Entry& entry = m_pools[static_cast<std::size_t>(length - 1)];
    if (std::holds_alternative<std::monostate>(entry)) {
        entry = std::move(array);
    } else if (auto* single = std::get_if<ObjectArray>(&entry)) {
        // The queue is built apart from the entry because single points into it, and the
        // assignment destroys what it points to.
        std::deque<ObjectArray> queue{std::move(*single), std::move(array)};
        entry = std::move(queue);
    } else {
        std::get<std::deque<ObjectArray>>(entry).push_back(std::move(array));
    }
}

ObjectArray ObjectArrayPools::ListPool::New(int length) {
    const auto found = std::find_if(m_objs.begin(), m_objs.end(), [length](const ObjectArray& array) {
        return array && static_cast<int>(array->size()) == length;
    });
    if (found == m_objs.end()) {
        return MakeArray(length);
    }
    // Leaves a null hole, which the search above skips and a later Delete fills before the list
    // grows.
    return std::exchange(*found, nullptr);
}

void ObjectArrayPools::ListPool::Delete(ObjectArray array) {
    LengthOf(array);
    const auto hole = std::find(m_objs.begin(), m_objs.end(), nullptr);
    if (hole == m_objs.end()) {
        m_objs.push_back(std::move(array));
    } else {
        *hole = std::move(array);
    }
}

std::shared_ptr<ObjectArrayPools::IPool>& ObjectArrayPools::Current() {
    static std::shared_ptr<IPool> current = std::make_shared<QueuePool>();
    return current;
}

ObjectArray ObjectArrayPools::New(int length) {
    return Current()->New(length);
}

void ObjectArrayPools::Delete(const ObjectArray& array) {
    LengthOf(array);
    // Drops the references to the arguments, which a stored array would otherwise keep alive.
    std::fill(array->begin(), array->end(), Runtime::Value());
    Current()->Delete(array);
}

void ObjectArrayPools::SetDefault() {
    Current() = std::make_shared<DefaultPool>();
}

void ObjectArrayPools::SetCurrent(std::shared_ptr<IPool> pool) {
    Current() = std::move(pool);
}

}  // namespace IL
