#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "hotupdate/serializer/AnyID.h"
#include "hotupdate/serializer/ObjectRefStream.h"
#include "platform/runtime/Value.h"

namespace qorm {

// Between a scene component's stored data and the serializer: an object's fields as bytes with the
// list of engine objects they refer to, or as a tree, and both merged back into an existing object.
// Main thread only.
class ComponentSerialize {
public:
    // A stream over a list of its own, which lives as long as the stream; a failing field raises.
    static std::unique_ptr<ObjectRefStream> WriteTo(const Runtime::Value& obj);
    // Fills the object's fields in place; empty bytes change nothing and failures go to the log.
    static void MergeFrom(const Runtime::Value& obj, std::span<const std::uint8_t> bytes,
                          EngineObjectList& objs);
    // The root, keyed ".root"; a failing field raises.
    static std::shared_ptr<Nested::Any0> WriteToTS(const Runtime::Value& obj);
    // A null node is logged like any other failure.
    static void MergeFrom(const Runtime::Value& obj, Nested::AnyBase* node);
};

}  // namespace qorm
