/*
 * Forwards static calls to the phone layer that was installed at construction; a layer installed
 * later is not picked up.
 */
#include "platform/android/JavaClass.h"

namespace Android {

JavaClass::JavaClass(std::string className)
    : m_className(std::move(className)), m_layer(PhoneLayer::Current()) {}

Runtime::Value JavaClass::CallStatic(const std::string& method, const Arguments& args) const {
    return m_layer ? m_layer->CallStatic(m_className, method, args) : Runtime::Value();
}

JavaObject JavaClass::CurrentActivity() const {
    return JavaObject(m_layer);
}

}  // namespace Android
