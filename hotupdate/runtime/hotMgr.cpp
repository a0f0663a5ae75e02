#include "hotupdate/runtime/hotMgr.h"

#include <algorithm>
#include <exception>
#include <sstream>
#include <utility>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"
#include "hotupdate/runtime/Hotfix.h"
#include "hotupdate/runtime/ScriptMethodInfo.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Parse.h"
#include "platform/script/Object.h"

namespace qorm {
namespace {

constexpr std::string_view kSlotPrefix = "__Hotfix_";

// An attribute's type argument by its full name, or a text as it is; anything else is a cast error.
std::optional<std::string> TypeNameOf(const Runtime::Value& argument) {
    if (argument.IsNull()) {
        return std::nullopt;
    }
    if (argument.Kind() == Runtime::ValueKind::String) {
        return argument.Cast<std::string>();
    }
    return argument.Cast<const Script::Type*>()->FullName();
}

bool IsTypeArgument(const Runtime::Value& argument) {
    return argument.Kind() == Runtime::ValueKind::Object &&
           argument.Type() == &Runtime::TypeOf<Script::Type>();
}

std::optional<std::string> TextOf(const Runtime::Value& argument) {
    if (argument.IsNull()) {
        return std::nullopt;
    }
    return argument.Cast<std::string>();
}

std::string PlatformNames(Engine::RuntimePlatform platform) {
    return std::string(Engine::PlatformName(platform));
}

}  // namespace

std::unordered_set<::IL::HookSlot*>& hotMgr::Fields() {
    static std::unordered_set<::IL::HookSlot*> fields;
    return fields;
}

void hotMgr::AutoReplace(std::span<const IL::TypeInfo> types) {
    Hotfix::AddNatives();
    const Engine::RuntimePlatform platform = GetCurrentPlatform();
    NameToSorted nameToSorted;
    for (const IL::TypeInfo& type : types) {
        const Script::Type* script = type.Script();
        if (!script || !type.IsInterpreted() || script->IsEnum() || script->IsInterface() ||
            script->IsValueType() || script->IsDelegate() || script->IsArray()) {
            continue;
        }
        try {
            ReplaceType(*script, platform, nameToSorted);
        } catch (const std::exception& error) {
            L::LogException(error);
        }
    }
}

void hotMgr::ReplaceType(const Script::Type& type, Engine::RuntimePlatform platform,
                         NameToSorted& nameToSorted) {
    nameToSorted.clear();
    const std::vector<Script::Attribute> classAttributes = type.CustomAttributes();
    const IL::TypeInfo defaultType = GetReplaceType(classAttributes);
    std::vector<Engine::RuntimePlatform> platforms;
    const auto runsHere = [&](std::span<const Script::Attribute> attributes) {
        platforms.clear();
        GetPlatform(attributes, [&](Engine::RuntimePlatform value) { platforms.push_back(value); });
        return platforms.empty() ||
               std::find(platforms.begin(), platforms.end(), platform) != platforms.end();
    };
    const std::string className = type.Name();
    if (!runsHere(classAttributes)) {
        L::LogWarningFormat("platorms:{0} type:{1} not hotfix!", PlatformNames(platform), className);
        return;
    }
    for (const Script::Method& method : type.Methods()) {
        const std::vector<Script::Attribute> attributes = method.CustomAttributes();
        IL::TypeInfo nativeType;
        std::optional<std::string> fieldName;
        std::optional<std::string> hotFieldName;
        if (!GetReplaceFunction(attributes, nativeType, fieldName, hotFieldName)) {
            continue;
        }
        const std::string methodName = method.Name();
        if (!method.IsStatic()) {
            L::LogErrorFormat("type:{0} method:{1} is not static fun!", className, methodName);
            continue;
        }
        if (!runsHere(attributes)) {
            L::LogWarningFormat("platorms:{0} type:{1}.{2} not hotfix!", PlatformNames(platform), className,
                                methodName);
            continue;
        }
        if (!nativeType) {
            nativeType = defaultType;
        }
        if (!nativeType) {
            L::LogErrorFormat("type:{0} method:{1} not set srcType!", className, methodName);
            continue;
        }
        const std::string slotName =
            fieldName && !fieldName->empty() ? *fieldName : std::string(kSlotPrefix) + methodName;
        ::IL::HookSlot* slot =
            nativeType.Native() ? ::IL::HookSlot::Find(nativeType.FullName(), slotName) : nullptr;
        if (!slot) {
            L::LogErrorFormat("hotType:{0} method:{1} not find srcType:{2}.{3} hot field!", className,
                              methodName, nativeType.FullName(), slotName);
            continue;
        }
        auto bridge = std::make_shared<::IL::DelegateBridge>(std::make_shared<ScriptMethodInfo>(method));
        slot->SetBridge(bridge);
        Fields().insert(slot);
        L::LogFormat("type:{0} method:{1} Replace {2}.{3}!", className, methodName, nativeType.Name(),
                     slotName);
        AutoSetFieldMethodValue(nativeType, *slot, type, slotName, hotFieldName, bridge, nameToSorted);
    }
}

IL::TypeInfo hotMgr::GetReplaceType(std::span<const Script::Attribute> attributes) {
    for (const Script::Attribute& attribute : attributes) {
        if (attribute.type.FullName() != "qorm.ReplaceType") {
            continue;
        }
        const Runtime::Value argument =
            attribute.arguments.empty() ? Runtime::Value() : attribute.arguments[0];
        const std::optional<std::string> name = TypeNameOf(argument);
        if (!name) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        return GetTypeByName(*name);
    }
    return {};
}

bool hotMgr::GetReplaceFunction(std::span<const Script::Attribute> attributes, IL::TypeInfo& type,
                                std::optional<std::string>& fieldName,
                                std::optional<std::string>& hotFieldName) {
    type = {};
    fieldName.reset();
    hotFieldName.reset();
    for (const Script::Attribute& attribute : attributes) {
        if (attribute.type.FullName() != "qorm.ReplaceFunction" || attribute.arguments.size() > 3) {
            continue;
        }
        const std::vector<Runtime::Value>& args = attribute.arguments;
        if (args.size() == 1) {
            if (IsTypeArgument(args[0])) {
                type = GetTypeByName(*TypeNameOf(args[0]));
            } else if (const std::optional<std::string> text = TextOf(args[0])) {
                if (text->starts_with(kSlotPrefix)) {
                    fieldName = *text;
                } else {
                    type = GetTypeByName(*text);
                }
            }
        } else if (args.size() >= 2) {
            type = GetType(args[0]);
            fieldName = TextOf(args[1]);
            if (args.size() == 3) {
                hotFieldName = TextOf(args[2]);
            }
        }
        return true;
    }
    return false;
}

void hotMgr::GetPlatform(std::span<const Script::Attribute> attributes,
                         const std::function<void(Engine::RuntimePlatform)>& add) {
    for (const Script::Attribute& attribute : attributes) {
        if (attribute.type.FullName() != "qorm.Platform") {
            continue;
        }
        const Runtime::Value argument =
            attribute.arguments.empty() ? Runtime::Value() : attribute.arguments[0];
        if (argument.IsNull()) {
            throw Runtime::ArgumentNullException("Value cannot be null.\nParameter name: value");
        }
        const std::string name = argument.Cast<std::string>();
        const std::optional<Engine::RuntimePlatform> platform = Engine::ParsePlatform(name);
        if (!platform) {
            throw Runtime::ArgumentException("Requested value '" + name + "' was not found.");
        }
        add(*platform);
    }
}

IL::TypeInfo hotMgr::GetType(const Runtime::Value& argument) {
    if (argument.Kind() == Runtime::ValueKind::String) {
        const std::string name = argument.Cast<std::string>();
        return name.empty() ? IL::TypeInfo() : GetTypeByName(name);
    }
    if (IsTypeArgument(argument)) {
        return GetTypeByName(*TypeNameOf(argument));
    }
    return {};
}

IL::TypeInfo hotMgr::GetTypeByName(const std::string& name) {
    std::string fullName = name;
    std::replace(fullName.begin(), fullName.end(), '/', '+');
    return IL::Help::GetTypeByFullName(fullName);
}

std::vector<const Runtime::NativeMethod*> hotMgr::FindMethodInfo(const Runtime::NativeType& type,
                                                                 std::string_view name) {
    return type.FindMethodInfo(name);
}

std::string hotMgr::GetKey(const Runtime::NativeMethod& method) {
    return method.GetKey();
}

std::optional<Script::Field> hotMgr::FindStaticField(const Script::Type& type, const std::string& name) {
    for (Script::Field& field : type.Fields()) {
        if (field.isStatic && field.name == name) {
            return std::move(field);
        }
    }
    return std::nullopt;
}

std::optional<IL::MethodInfo> hotMgr::MethodOfSlot(const IL::TypeInfo& nativeType,
                                                   const std::string& fieldName, NameToSorted& nameToSorted,
                                                   std::string& methodName) {
    methodName = fieldName.size() > kSlotPrefix.size() ? fieldName.substr(kSlotPrefix.size()) : std::string();
    const std::size_t last = methodName.rfind('_');
    std::int32_t index = 0;
    if (last != std::string::npos &&
        Runtime::TryParseInt32(std::string_view(methodName).substr(last + 1), index)) {
        methodName.resize(last);
        auto found = nameToSorted.find(methodName);
        if (found == nameToSorted.end()) {
            std::vector<const Runtime::NativeMethod*> sorted;
            if (const Runtime::NativeType* native = nativeType.Native()) {
                sorted = FindMethodInfo(*native, methodName);
            }
            found = nameToSorted.emplace(methodName, std::move(sorted)).first;
        }
        if (index >= 0 && static_cast<std::size_t>(index) < found->second.size()) {
            return IL::MethodInfo(*found->second[static_cast<std::size_t>(index)]);
        }
        return std::nullopt;
    }
    if (const IL::MethodInfo* method = IL::Help::GetMethod(nativeType, methodName)) {
        return *method;
    }
    return std::nullopt;
}

void hotMgr::AutoSetFieldMethodValue(const IL::TypeInfo& nativeType, ::IL::HookSlot& field,
                                     const Script::Type& hotType, const std::string& fieldName,
                                     const std::optional<std::string>& hotFieldName,
                                     const std::shared_ptr<::IL::DelegateBridge>& bridge,
                                     NameToSorted& nameToSorted) {
    const std::string className = hotType.Name();
    const std::optional<Script::Field> hotField = FindStaticField(hotType, hotFieldName.value_or(fieldName));
    if (!hotField) {
        if (hotFieldName) {
            L::LogErrorFormat("hotType:{0} fieldName:{1} set_hot_field_name:{2} not find!", className,
                              fieldName, *hotFieldName);
        }
        return;
    }
    const std::string hotFieldType = hotField->type.FullName();
    if (hotFieldType != "qorm.Hotfix") {
        L::LogErrorFormat("hotType:{0} fieldName:{1} type:{2} is not qorm.Hotfix!", className, hotField->name,
                          hotFieldType);
        return;
    }
    const IL::FieldInfo* reflected = IL::Help::GetField(IL::TypeInfo(hotType), hotField->name);
    if (!reflected) {
        L::LogErrorFormat("type:{0} fieldInfo:{1} find but not find hostType fieldInfo!", className,
                          hotField->name);
        return;
    }
    std::string methodName;
    std::optional<IL::MethodInfo> method = MethodOfSlot(nativeType, fieldName, nameToSorted, methodName);
    if (!method) {
        L::LogErrorFormat("type:{0} method:{1} not find by Field!", className, methodName);
        return;
    }
    const std::shared_ptr<Script::Object> handle = Script::Object::NewUninitialized(hotField->type);
    handle->SetField("native",
                     Runtime::Value::Box(std::make_shared<Hotfix>(&field, std::move(method), bridge)));
    reflected->SetValue({}, Runtime::Value::Box(handle));
}

bool hotMgr::ReplaceField(const IL::TypeInfo& type, const std::string& fieldName,
                          const IL::MethodInfo* method) {
    ::IL::HookSlot* slot = type.Native() ? ::IL::HookSlot::Find(type.FullName(), fieldName) : nullptr;
    if (!slot) {
        L::LogErrorFormat("ReplaceField type:{0} fieldName:{1} not find!", type.Name(), fieldName);
        return false;
    }
    if (!method) {
        slot->SetBridge(nullptr);
        L::LogFormat("ReplaceFunction type:{0} fieldName:{1} Cannel!", type.Name(), fieldName);
        return true;
    }
    if (!method->IsStatic()) {
        L::LogErrorFormat("ReplaceField type:{0} fieldName:{1} methodInfo is not static!", type.Name(),
                          fieldName);
        return false;
    }
    slot->SetBridge(std::make_shared<::IL::DelegateBridge>(std::make_shared<ScriptMethodInfo>(*method)));
    L::LogFormat("ReplaceFunction type:{0} fieldName:{1}", type.Name(), fieldName);
    return true;
}

bool hotMgr::ReplaceFunc(const IL::TypeInfo& type, const std::string& name, const IL::MethodInfo* method) {
    return ReplaceField(type, std::string(kSlotPrefix) + name, method);
}

void hotMgr::InitByProperty(const IL::TypeInfo& attributeType, const std::string& methodName,
                            std::span<const IL::TypeInfo> types) {
    const std::string attributeName = attributeType.FullName();
    std::vector<Script::Method> found;
    for (const IL::TypeInfo& type : types) {
        const Script::Type* script = type.Script();
        if (!script || !type.IsInterpreted() || script->IsArray()) {
            continue;
        }
        for (const Script::Attribute& attribute : script->CustomAttributes()) {
            if (attribute.type.FullName() != attributeName) {
                continue;
            }
            const std::optional<Script::Method> method = script->FindMethod(methodName, 0);
            if (!method) {
                continue;
            }
            if (!method->IsStatic()) {
                L::LogErrorFormat("hot type:{0} method:{1} not static!", script->FullName(), methodName);
                continue;
            }
            found.push_back(*method);
            break;
        }
    }
    for (const Script::Method& method : found) {
        try {
            method.Invoke({}, {});
        } catch (const std::exception& error) {
            L::LogException(error);
        }
    }
}

std::shared_ptr<std::istream> hotMgr::CopyStream(std::istream* stream) {
    if (!stream) {
        return nullptr;
    }
    try {
        const std::istream::pos_type position = stream->tellg();
        stream->seekg(0, std::ios::end);
        const std::istream::pos_type end = stream->tellg();
        stream->seekg(position);
        if (!*stream || position < 0 || end < position) {
            throw Runtime::NotSupportedException("The stream does not tell its length.");
        }
        const auto count = static_cast<std::size_t>(end - position);
        std::string bytes(count, '\0');
        std::size_t read = 0;
        while (read < count && *stream) {
            stream->read(bytes.data() + read, static_cast<std::streamsize>(count - read));
            read += static_cast<std::size_t>(stream->gcount());
        }
        if (read < count) {
            throw Runtime::Exception("The stream ended after " + std::to_string(read) + " of " +
                                     std::to_string(count) + " bytes.");
        }
        return std::make_shared<std::istringstream>(std::move(bytes), std::ios::binary);
    } catch (const std::exception& error) {
        L::LogException(error);
        return nullptr;
    }
}

bool hotMgr::IsStatic(const Runtime::NativeMethod& method) {
    return method.IsStatic();
}

Engine::RuntimePlatform hotMgr::GetCurrentPlatform() {
    const Engine::Application* application = Engine::Application::Current();
    return application ? application->Platform() : Engine::Settings::Defaults().platform;
}

}  // namespace qorm
