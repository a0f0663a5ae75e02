#include "hotupdate/runtime/hotMgr.h"

#include <algorithm>
#include <exception>
#include <sstream>
#include <utility>

#include "game/GameInitializer.h"
#include "hotupdate/adapters/AllAdapter.h"
#include "hotupdate/adapters/DelegateTable.h"
#include "hotupdate/adapters/TavrixAdaptor.h"
#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"
#include "hotupdate/runtime/Hotfix.h"
#include "hotupdate/runtime/ResLoad.h"
#include "hotupdate/runtime/ScriptMethodInfo.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Parse.h"
#include "platform/script/Host.h"
#include "platform/script/Object.h"
#include "resources/FilePathMgr.h"
#include "resources/ResourceMgr.h"
#include "startup/AutoUpdateMgr.h"
#include "startup/FileMd5.h"
#include "startup/ResListFile.h"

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

// Runs one phase of loading; false, with the error logged, when it failed.
template <class Phase>
bool Guarded(Phase&& phase) {
    try {
        phase();
        return true;
    } catch (const std::exception& error) {
        L::LogException(error);
        return false;
    }
}

bool SameText(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    });
}

}  // namespace

struct hotMgr::State {
    std::unique_ptr<Script::Domain> appdomain;
    std::shared_ptr<qorm::RefType> refType;
    std::optional<std::vector<IL::TypeInfo>> AllTypes;
    std::shared_ptr<std::istream> DllStream;
    std::vector<std::string> autoInits;
};

hotMgr::State& hotMgr::Loaded() {
    static State state;
    return state;
}

Script::Domain* hotMgr::appdomain() {
    return Loaded().appdomain.get();
}

const std::shared_ptr<RefType>& hotMgr::RefType() {
    return Loaded().refType;
}

const std::vector<std::string>& hotMgr::AutoInits() {
    return Loaded().autoInits;
}

const std::vector<IL::TypeInfo>* hotMgr::AllTypes() {
    const State& state = Loaded();
    return state.AllTypes ? &*state.AllTypes : nullptr;
}

void hotMgr::Init(std::shared_ptr<IResLoad> resLoad) {
    State& state = Loaded();
    if (state.appdomain) {
        return;
    }
    if (resLoad) {
        ResLoad::Set(std::move(resLoad));
    }
    // The world initialiser asks for the entry on every change of the active scene.
    Manager::GameInitializer::s_invokeEntryStart = [] {
        if (const std::shared_ptr<qorm::RefType>& entry = hotMgr::RefType()) {
            entry->TryInvokeMethod("Start");
        }
    };
    if (!Guarded([] { InitHotModule(); })) {
        return;
    }
    if (!Guarded([&state] {
            state.refType = std::make_shared<qorm::RefType>(TavrixLogic::TavrixAdaptor::entryClass);
            state.refType->TryInvokeMethod("Init");
        })) {
        return;
    }
    if (!Guarded([&state] {
            std::vector<IL::TypeInfo> types;
            for (const Script::Type& type : state.appdomain->Types()) {
                types.emplace_back(type);
            }
            state.AllTypes = std::move(types);
        })) {
        return;
    }
    if (!Guarded([&state] { AutoReplace(*state.AllTypes); })) {
        return;
    }
    Guarded([&state] {
        state.autoInits = InitByProperty(GetTypeByName("qorm.AutoInitAndRelease"), "Init", *state.AllTypes);
    });
}

void hotMgr::InitHotModule() {
    State& state = Loaded();
    state.appdomain = std::make_unique<Script::Domain>("tavrixhotfix");
    // Without trusted bytes the domain stays empty: nothing of the assembly runs, start-up goes on.
    Guarded([] { LoadBytes(); });
    RegAll(*state.appdomain);
    IL::Help::SetDomain(state.appdomain.get());
    IL::Help::Init();
}

void hotMgr::LoadBytes() {
    State& state = Loaded();
    const std::optional<NsLib::ResMgr::IResourceLoader::Bytes> bytes =
        NsLib::ResMgr::ResourceMgr::Instance().LoadBytes(cAssemblyFile,
                                                         NsLib::ResMgr::ResourceCacheType::rctNone);
    if (!bytes) {
        throw Runtime::FileNotFoundException(std::string("Could not find file \"") + cAssemblyFile + "\".");
    }
    if (!IsTrusted(*bytes)) {
        return;
    }
    state.DllStream =
        std::make_shared<std::istringstream>(std::string(bytes->begin(), bytes->end()), std::ios::binary);
    state.appdomain->LoadAssembly(std::as_bytes(std::span(*bytes)), "tavrixhotfix.dll");
}

bool hotMgr::IsTrusted(std::span<const std::uint8_t> bytes) {
    NsLib::ResMgr::ResourceMgr& resources = NsLib::ResMgr::ResourceMgr::Instance();
    if (NsLib::ResMgr::IResourceLoader* package = resources.ResLoader()) {
        const auto own = package->LoadBytes(cAssemblyFile, NsLib::ResMgr::ResourceCacheType::rctNone);
        if (own && std::equal(own->begin(), own->end(), bytes.begin(), bytes.end())) {
            return true;
        }
    }
    const std::string md5 = AutoUpdate::FileMd5::OfBytes(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::string writePath = Utils::FilePathMgr::Instance().WritePath();
    ResListFile installed;
    std::string listed;
    if (!writePath.empty() &&
        installed.LoadFromFile(writePath + "/" + AutoUpdate::AutoUpdateMgr::_cFileListTxt)) {
        listed = installed.GetFileContentMd5(cAssemblyFile);
    }
    if (!listed.empty() && SameText(listed, md5)) {
        return true;
    }
    L::LogErrorFormat(
        "hot update file:{0} md5:{1} is neither the package's nor listed so in {2}; not loaded!",
        cAssemblyFile, md5, AutoUpdate::AutoUpdateMgr::_cFileListTxt);
    return false;
}

void hotMgr::RegAll(Script::Domain& domain) {
    RegDelegate(domain);
    RegAdaptor(domain);
}

void hotMgr::RegDelegate(Script::Domain& domain) {
    TavrixLogic::TavrixAdaptor::RegisterDelegates(&domain);
    TavrixLogic::StreamDelegate().apply(domain);
    for (const TavrixLogic::DelegateRegistration& registration : TavrixLogic::LoaderDelegates()) {
        registration.apply(domain);
    }
}

void hotMgr::RegAdaptor(Script::Domain& domain) {
    AllAdapter::Register(domain);
}

void hotMgr::RegValueBinder(Script::Domain&) {}

void hotMgr::FindAttribute(const IL::TypeInfo& attributeType,
                           const std::function<void(const IL::TypeInfo&)>& action) {
    const std::vector<IL::TypeInfo>* types = AllTypes();
    if (!types) {
        return;
    }
    const std::string name = attributeType.FullName();
    for (const IL::TypeInfo& type : *types) {
        const Script::Type* script = type.Script();
        if (!script || !type.IsInterpreted()) {
            continue;
        }
        for (const Script::Attribute& attribute : script->CustomAttributes()) {
            if (attribute.type.FullName() == name) {
                action(type);
            }
        }
    }
}

void hotMgr::ReleaseAll() {
    State& state = Loaded();
    if (!state.appdomain) {
        return;
    }
    ResLoad::Set(nullptr);
    if (state.refType) {
        state.refType->TryInvokeMethod("ReleaseAll");
    }
    if (state.AllTypes) {
        InitByProperty(GetTypeByName("qorm.AutoInitAndRelease"), "Release", *state.AllTypes);
    }
    for (::IL::HookSlot* slot : Fields()) {
        slot->SetBridge(nullptr);
    }
    Fields().clear();
    AllAdapter::Release();
    IL::Help::ReleaseAll();
    IL::Help::SetDomain(nullptr);
    Manager::GameInitializer::s_invokeEntryStart = nullptr;
    state.AllTypes.reset();
    state.autoInits.clear();
    state.refType.reset();
    state.appdomain.reset();
    state.DllStream.reset();
    Script::Host::Collect();
}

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

std::vector<std::string> hotMgr::InitByProperty(const IL::TypeInfo& attributeType,
                                                const std::string& methodName,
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
    std::vector<std::string> ran;
    for (const Script::Method& method : found) {
        try {
            method.Invoke({}, {});
            ran.push_back(method.DeclaringType().FullName());
        } catch (const std::exception& error) {
            L::LogException(error);
        }
    }
    return ran;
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
