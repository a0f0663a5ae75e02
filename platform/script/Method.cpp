#include "platform/script/Method.h"

#include "platform/runtime/Errors.h"
#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/ManagedException.h"
#include "platform/script/Marshal.h"
#include "platform/script/Object.h"

namespace Script {

namespace {

MonoMethodSignature* SignatureOf(MonoMethod* method) {
    MonoMethodSignature* signature = mono_method_signature(method);
    if (!signature) {
        throw ManagedException(
            "System.BadImageFormatException",
            std::string("The signature of ") + mono_method_get_name(method) + " does not load.");
    }
    return signature;
}

}  // namespace

Method::Method(std::shared_ptr<Detail::DomainState> domain, MonoMethod* method)
    : m_domain(std::move(domain)), m_method(method) {}

std::string Method::Name() const {
    Detail::CheckEntry(*m_domain);
    return mono_method_get_name(m_method);
}

bool Method::IsStatic() const {
    Detail::CheckEntry(*m_domain);
    return (mono_method_get_flags(m_method, nullptr) & MONO_METHOD_ATTR_STATIC) != 0;
}

std::optional<Method> Method::ImplementationFor(const Object& object) const {
    Detail::CheckEntry(*m_domain);
    MonoMethod* target = mono_object_get_virtual_method(object.Get(), m_method);
    if (!target || (mono_method_get_flags(target, nullptr) & MONO_METHOD_ATTR_ABSTRACT) != 0) {
        return std::nullopt;
    }
    return Method(m_domain, target);
}

bool Method::IsAbstract() const {
    Detail::CheckEntry(*m_domain);
    return (mono_method_get_flags(m_method, nullptr) & MONO_METHOD_ATTR_ABSTRACT) != 0;
}

bool Method::IsConstructor() const {
    const std::string name = Name();
    return name == ".ctor" || name == ".cctor";
}

Type Method::DeclaringType() const {
    Detail::CheckEntry(*m_domain);
    return Type(m_domain, mono_class_get_type(mono_method_get_class(m_method)));
}

std::vector<Type> Method::ParameterTypes() const {
    Detail::CheckEntry(*m_domain);
    std::vector<Type> types;
    void* iterator = nullptr;
    while (MonoType* type = mono_signature_get_params(SignatureOf(m_method), &iterator)) {
        types.emplace_back(m_domain, type);
    }
    return types;
}

Type Method::ReturnType() const {
    Detail::CheckEntry(*m_domain);
    return Type(m_domain, mono_signature_get_return_type(SignatureOf(m_method)));
}

std::vector<Attribute> Method::CustomAttributes() const {
    Detail::CheckEntry(*m_domain);
    const Detail::DomainScope scope(m_domain->domain);
    return Detail::ReadAttributes(mono_custom_attrs_from_method(m_method),
                                  mono_class_get_image(mono_method_get_class(m_method)), m_domain);
}

Runtime::Value Method::Invoke(const Runtime::Value& instance, std::span<Runtime::Value> args) const {
    Detail::CheckEntry(*m_domain);
    const Detail::DomainScope scope(m_domain->domain);
    MonoObject* self = nullptr;
    if (!instance.IsNull()) {
        // A proxy stands for its managed object.
        const std::shared_ptr<Object> object = ManagedObjectOf(instance);
        if (!object) {
            throw Runtime::ArgumentException("Object does not match target type.");
        }
        self = object->Get();
    }
    return Detail::InvokeMethod(m_method, self, args, m_domain);
}

}  // namespace Script
