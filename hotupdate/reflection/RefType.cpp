#include "hotupdate/reflection/RefType.h"

#include <exception>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"

namespace qorm {

RefType::RefType(const std::string& fullName, const Runtime::Value& param)
    : fullType(fullName), type(IL::Help::GetTypeByFullName(fullName)) {
    if (type) {
        instance = IL::Help::CreateInstaince(type, param);
    }
}

RefType::RefType(const IL::TypeInfo& type, const Runtime::Value& param)
    : instance(IL::Help::CreateInstaince(type, param)), fullType(type.FullName()), type(type) {}

RefType::RefType(bool, const IL::TypeInfo& type) : fullType(type.FullName()), type(type) {}

RefType::RefType(const Runtime::Value& object)
    : instance(object),
      fullType(IL::Help::GetInstanceType(object).FullName()),
      type(IL::Help::GetInstanceType(object)) {}

template <class Access, class Report>
Runtime::Value RefType::Guarded(Access&& access, Report&& report) {
    try {
        return access();
    } catch (const std::exception& error) {
        report();
        L::LogException(error);
        return {};
    }
}

Runtime::Value RefType::Field(const std::string& name, bool quiet, const char* failure,
                              const Runtime::Value* value) {
    const IL::FieldInfo* field = IL::Help::GetField(type, name);
    if (!field) {
        if (!quiet) {
            L::LogErrorFormat("type:{0} field:{1} not find!", fullType, name);
        }
        return {};
    }
    return Guarded(
        [&]() -> Runtime::Value {
            if (value) {
                field->SetValue(instance, *value);
                return {};
            }
            return field->GetValue(instance);
        },
        [&] { L::LogErrorFormat(failure, type.Name(), name); });
}

Runtime::Value RefType::Property(const std::string& name, bool quiet, const char* failure,
                                 const Runtime::Value* value) {
    const IL::PropertyInfo* property = IL::Help::GetProperty(type, name);
    if (!property) {
        if (!quiet) {
            L::LogErrorFormat("type:{0} Property:{1} not find!", fullType, name);
        }
        return {};
    }
    return Guarded(
        [&]() -> Runtime::Value {
            if (value) {
                property->SetValue(instance, *value);
                return {};
            }
            return property->GetValue(instance);
        },
        [&] {
            if (value && quiet) {
                // The quiet setter also names the value's type and the property's.
                L::LogErrorFormat(
                    failure, type.Name(), name,
                    value->IsNull() ? std::string("null") : IL::Help::GetInstanceType(*value).FullName(),
                    property->PropertyType().FullName());
            } else {
                L::LogErrorFormat(failure, type.Name(), name);
            }
        });
}

Runtime::Value RefType::Invoke(const std::string& name, bool quiet, const char* failure,
                               std::span<Runtime::Value> args) {
    const IL::MethodInfo* method = IL::Help::GetMethod(type, name);
    if (!method) {
        if (!quiet) {
            L::LogErrorFormat("type:{0} field:{1} not find!", fullType, name);
        }
        return {};
    }
    return Guarded([&] { return method->Invoke(instance, args); },
                   [&] { L::LogErrorFormat(failure, type.Name(), name); });
}

Runtime::Value RefType::GetField(const std::string& name) {
    return Field(name, false, "GetField type:{0} name:{1}", nullptr);
}

Runtime::Value RefType::TryGetField(const std::string& name) {
    return Field(name, true, "TryGetField type:{0} name:{1}", nullptr);
}

void RefType::SetField(const std::string& name, const Runtime::Value& value) {
    Field(name, false, "SetField type:{0} name:{1}", &value);
}

void RefType::TrySetField(const std::string& name, const Runtime::Value& value) {
    Field(name, true, "TrySetField type:{0} name:{1}", &value);
}

Runtime::Value RefType::GetProperty(const std::string& name) {
    return Property(name, false, "GetProperty type:{0} name:{1}", nullptr);
}

Runtime::Value RefType::TryGetProperty(const std::string& name) {
    return Property(name, true, "TryGetProperty type:{0} name:{1}", nullptr);
}

void RefType::SetProperty(const std::string& name, const Runtime::Value& value) {
    Property(name, false, "SetProperty type:{0} name:{1}", &value);
}

void RefType::TrySetProperty(const std::string& name, const Runtime::Value& value) {
    Property(name, true, "TrySetProperty type:{0} name:{1} type:{2} propertyType:{3}", &value);
}

Runtime::Value RefType::InvokeMethodReturn(const std::string& name, std::span<Runtime::Value> args) {
    return Invoke(name, false, "InvokeMethodReturn type:{0} name:{1}", args);
}

Runtime::Value RefType::TryInvokeMethodReturn(const std::string& name, std::span<Runtime::Value> args) {
    return Invoke(name, true, "TryInvokeMethodReturn type:{0} name:{1}", args);
}

}  // namespace qorm
