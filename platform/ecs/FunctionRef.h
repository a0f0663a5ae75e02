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

private:
    void* m_target;
    R (*m_call)(void*, Args...);
};

}  // namespace Ecs
