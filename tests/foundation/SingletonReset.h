#pragma once

#include "foundation/StaticSingleton.h"

namespace Testing {

// Forgets T's instance so that a repeated test starts from a fresh one.
template <class T>
void ResetSingleton() {
    struct Access : StaticSingleton<T> {
        using StaticSingleton<T>::ResetInstance;
    };
    Access::ResetInstance();
}

}  // namespace Testing
