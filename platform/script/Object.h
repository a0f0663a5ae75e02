#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/runtime/Value.h"
#include "platform/script/MonoForward.h"
#include "platform/script/Type.h"

namespace Script {

// A managed object that C++ keeps, held by a GC handle so that the collector may move it and never
// frees it while this lives. Boxes as a Runtime::Value of type "Script.Object". Once its domain has
// unloaded the object is gone and every use asserts.
class Object {
public:
    Object(std::shared_ptr<Detail::DomainState> domain, MonoObject* object);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Runs the parameterless constructor, or the one-parameter constructor that takes `argument`.
    static std::shared_ptr<Object> New(const Type& type);
    static std::shared_ptr<Object> New(const Type& type, const Runtime::Value& argument);
    // Allocates without running any constructor: every field holds its zero value.
    static std::shared_ptr<Object> NewUninitialized(const Type& type);
    // A one-dimensional array of `length` zero values.
    static std::shared_ptr<Object> NewArray(const Type& elementType, std::size_t length);

    Type GetType() const;
    // The element count of an array.
    std::size_t ArrayLength() const;
    // An element of an array of references (classes, strings, boxes); IndexOutOfRangeException
    // beyond its length, NotSupportedException for an array of values.
    Runtime::Value GetElement(std::size_t index) const;
    void SetElement(std::size_t index, const Runtime::Value& value);
    Runtime::Value GetField(std::string_view name) const;
    void SetField(std::string_view name, const Runtime::Value& value);
    // Calls an instance or static method by name; errors as Method::Invoke, NotSupportedException
    // when the type has no method of that name and parameter count.
    Runtime::Value Invoke(std::string_view method, std::span<Runtime::Value> args);

    // The object where it is now; only until the next managed allocation.
    MonoObject* Get() const;

private:
    std::shared_ptr<Detail::DomainState> m_domain;
    std::uint32_t m_handle;
};

TAVRIX_NATIVE_CLASS(Object, "Script.Object");

}  // namespace Script
