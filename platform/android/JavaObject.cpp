/*
 * Passes activity calls to the layer; without one, the answer is empty.
 */
#include "platform/android/JavaObject.h"

namespace Android {

Runtime::Value JavaObject::Call(const std::string& method, const Arguments& args) const {
    return m_layer ? m_layer->CallActivity(method, args) : Runtime::Value();
}

}  // namespace Android
