#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Ecs {

template <class Signature>
class FunctionRef;

// A callable borrowed for one call: jobs hand their bodies to the executor without a heap copy. The
// callable must outlive every call through the reference.
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
        FunctionRef(F&& callable)
    noexcept  // NOLINT: implicit, like std::function
        : m_target(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          m_call([](void* target, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(target))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return m_call(m_target, std::forward<Args>(args)...); }

    using Invoker = R (*)(void*, Args...);
    // Its two words, for an executor that hands the call to other threads by value: Invoke()(Target(),
    // args...) calls the callable.
    void* Target() const { return m_target; }
    Invoker Invoke() const { return m_call; }

private:
    void* m_target;
    Invoker m_call;
};

}  // namespace Ecs
