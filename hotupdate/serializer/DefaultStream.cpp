/*
 * Refuses engine objects in both directions by raising an exception that names the call, before
 * any data is touched.
 */
#include "hotupdate/serializer/DefaultStream.h"

#include "platform/runtime/Errors.h"

namespace qorm {

void DefaultStream::WriteEngineObject(const Engine::Ptr<Engine::Object>&) {
    throw Runtime::Exception("WriteEngineObject");
}

Engine::Ptr<Engine::Object> DefaultStream::ReadEngineObject() {
    throw Runtime::Exception("ReadEngineObject");
}

}  // namespace qorm
