#pragma once

#include <utility>

#include "platform/runtime/NativeType.h"

namespace IL {

// Carries one by-reference argument into a replacement and back.
template <class T>
class RefOutParam {
public:
    explicit RefOutParam(T initial) : value(std::move(initial)) {}

    T value;

    friend const Runtime::NativeType& TavrixNativeType(RefOutParam*) {
        static const Runtime::NativeType& type = Runtime::NativeType::ClassType<RefOutParam>(
            "IL.RefOutParam`1[" + Runtime::TypeOf<T>().FullName() + "]");
        return type;
    }
    friend Runtime::ClassTypeTag TavrixTypeCategory(RefOutParam*) { return {}; }
};

// Marks a by-reference argument at the call of a bridge, as `ref` and `out` do at a managed call:
// bridge.Call<bool>(this, key, IL::Out(value)).
template <class T>
struct RefArg {
    T& variable;
};
template <class T>
struct OutArg {
    T& variable;
};

template <class T>
RefArg<T> Ref(T& variable) {
    return {variable};
}
template <class T>
OutArg<T> Out(T& variable) {
    return {variable};
}

}  // namespace IL
