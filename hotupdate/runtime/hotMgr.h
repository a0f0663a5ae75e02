#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hotupdate/hook/DelegateBridge.h"
#include "hotupdate/hook/HookSlot.h"
#include "hotupdate/reflection/RefType.h"
#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/runtime/IResLoad.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/runtime/NativeMethod.h"
#include "platform/script/Domain.h"
#include "platform/script/Type.h"

namespace qorm {

// The hot-update runtime: loads the hot-update assembly once per run into a child domain, makes the
// registrations its code needs, creates its entry and installs its replacements: the static methods
// marked `qorm.ReplaceFunction` go into the hook slots of the native classes they name, and
// interpreted classes that declare a static `qorm.Hotfix` field named like the slot receive a
// handle on the replaced native method. Every rule broken is logged and skips that one
// replacement. Main thread only.
class hotMgr {
public:
    static constexpr const char* cAssemblyFile = "resources/@dll/tavrixhotfix.bytes";
    // Instance and static, public and non-public members.
    static constexpr int bindingFlags = 60;

    // Loads the assembly, unless one is loaded; a non-null provider is stored with `ResLoad::Set`.
    // Each phase runs guarded: an error is logged and skips the phases after it (the bytes' own
    // failures only leave the domain empty), and what earlier phases installed stays.
    static void Init(std::shared_ptr<IResLoad> resLoad = nullptr);
    // Null while nothing is loaded.
    static Script::Domain* appdomain();
    // The entry's handle; null before `Init` and after `ReleaseAll`.
    static const std::shared_ptr<qorm::RefType>& RefType();
    // Every type the domain loaded, in its order; null before the type list was taken.
    static const std::vector<IL::TypeInfo>* AllTypes();
    // A new domain with the assembly's bytes (when they are trusted), the registrations and the
    // type registry.
    static void InitHotModule();
    static void RegAll(Script::Domain& domain);
    static void RegDelegate(Script::Domain& domain);
    static void RegAdaptor(Script::Domain& domain);
    static void RegValueBinder(Script::Domain& domain);
    // Calls `action` with each interpreted type of `AllTypes` per attribute of `attributeType` it
    // carries, in order.
    static void FindAttribute(const IL::TypeInfo& attributeType,
                              const std::function<void(const IL::TypeInfo&)>& action);
    // Undoes `Init`: the entry's "ReleaseAll" and the automatic Releases run, every slot filled is
    // emptied, the registrations and the registry are released and the child domain unloads.
    static void ReleaseAll();
    // Whether bytes of the assembly may run: the package's own, or the copy in W that W's installed
    // "fileList.txt" lists under the assembly's name with their MD5. Refusals are logged.
    static bool IsTrusted(std::span<const std::uint8_t> bytes);
    // Per native method name, its overloads in overload order; valid for one interpreted class.
    using NameToSorted = std::unordered_map<std::string, std::vector<const Runtime::NativeMethod*>>;

    // The slots that installation has filled.
    static std::unordered_set<::IL::HookSlot*>& Fields();

    // Installs every replacement of the interpreted classes of the list, in list order. An error
    // while installing one class (a platform name that is none, an attribute argument of the wrong
    // kind) is logged and that class skipped; slots filled before it stay filled.
    static void AutoReplace(std::span<const IL::TypeInfo> types);

    // The default native type of a class from its attributes, or none.
    static IL::TypeInfo GetReplaceType(std::span<const Script::Attribute> attributes);
    // Whether the method's attributes hold a `qorm.ReplaceFunction` of at most three arguments,
    // with what it names (each may be none).
    static bool GetReplaceFunction(std::span<const Script::Attribute> attributes, IL::TypeInfo& type,
                                   std::optional<std::string>& fieldName,
                                   std::optional<std::string>& hotFieldName);
    // Calls `add` once per `qorm.Platform` attribute; a name that is no platform is an argument error.
    static void GetPlatform(std::span<const Script::Attribute> attributes,
                            const std::function<void(Engine::RuntimePlatform)>& add);
    // The native type an attribute argument names (a type or a full name), or none.
    static IL::TypeInfo GetType(const Runtime::Value& argument);
    // Nested types may be written with "/".
    static IL::TypeInfo GetTypeByName(const std::string& name);
    // The methods of that name in overload order: the slots' own numbering.
    static std::vector<const Runtime::NativeMethod*> FindMethodInfo(const Runtime::NativeType& type,
                                                                    std::string_view name);
    static std::string GetKey(const Runtime::NativeMethod& method);
    static std::optional<Script::Field> FindStaticField(const Script::Type& type, const std::string& name);
    // Gives the interpreted class its handle on the native method that the slot hooks.
    static void AutoSetFieldMethodValue(const IL::TypeInfo& nativeType, ::IL::HookSlot& field,
                                        const Script::Type& hotType, const std::string& fieldName,
                                        const std::optional<std::string>& hotFieldName,
                                        const std::shared_ptr<::IL::DelegateBridge>& bridge,
                                        NameToSorted& nameToSorted);
    // Fills the slot with a bridge on the static `method`, or empties it when there is none.
    static bool ReplaceField(const IL::TypeInfo& type, const std::string& fieldName,
                             const IL::MethodInfo* method);
    // The slot "__Hotfix_" and the name.
    static bool ReplaceFunc(const IL::TypeInfo& type, const std::string& name, const IL::MethodInfo* method);
    static bool IsStatic(const Runtime::NativeMethod& method);
    // Calls the static parameterless method `methodName` of every interpreted type of the list that
    // carries an attribute of `attributeType`, in list order, each in its own guard (an error is
    // logged and the next still runs); an instance method of that name is logged and passed over.
    // Gives the full names of the types whose method ran without error, in order.
    static std::vector<std::string> InitByProperty(const IL::TypeInfo& attributeType,
                                                   const std::string& methodName,
                                                   std::span<const IL::TypeInfo> types);
    // The types whose automatic "Init" ran without error at the last `Init`.
    static const std::vector<std::string>& AutoInits();
    // A new in-memory stream holding the rest of `stream` (from its position to its end); null for
    // a null stream. A stream that ends before its length said, or fails, is logged and gives null:
    // a short copy never passes for the whole.
    static std::shared_ptr<std::istream> CopyStream(std::istream* stream);
    static Engine::RuntimePlatform GetCurrentPlatform();

    // The native method a slot name stands for: "__Hotfix_Foo_1" the second `Foo` in overload order,
    // "__Hotfix_Foo" the method `Foo`; `methodName` is the name derived.
    static std::optional<IL::MethodInfo> MethodOfSlot(const IL::TypeInfo& nativeType,
                                                      const std::string& fieldName,
                                                      NameToSorted& nameToSorted, std::string& methodName);

private:
    struct State;
    static State& Loaded();
    static void LoadBytes();
    static void ReplaceType(const Script::Type& type, Engine::RuntimePlatform platform,
                            NameToSorted& nameToSorted);
};

}  // namespace qorm
