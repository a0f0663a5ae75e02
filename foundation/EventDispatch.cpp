/*
 * Hands construction to the hotfix when one is set.
 */
#include "foundation/EventDispatch.h"

EventDispatch::EventDispatch() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}
