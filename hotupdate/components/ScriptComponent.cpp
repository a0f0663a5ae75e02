/*
 * Reads a scene component from JSON, keeps its stored fields and passes engine messages to the
 * interpreted object restored from them. FromFields checks the JSON and fills a CustomizeData;
 * OnAfterDeserialize then resolves the object paths in the component's tree and has the fields
 * merged into the object. Messages, events and the field description all reach the object through
 * refType(), which can create it on demand. Once the quit flag is set, only the quit message is
 * still passed on.
 */
#include "hotupdate/components/ScriptComponent.h"

#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "hotupdate/hook/L.h"
#include "hotupdate/serializer/ComponentSerialize.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Base64.h"
#include "platform/runtime/NativeMethod.h"

namespace qorm {
namespace {

// The constant exists for its initializer, which adds the method while this unit's globals are
// initialized; its value is not read.
[[maybe_unused]] const bool filed = [] {
    // The script-agent serializer reaches the hosted object by this name.
    Runtime::TypeOf<ScriptComponent>().AddMethod(
        Runtime::NativeMethod::Of<&ScriptComponent::refType>("get_refType"));
    return true;
}();

template <class T>
bool ReadNumber(const nlohmann::json& node, const char* key, T& out) {
    const auto found = node.find(key);
    if (found == node.end()) {
        return true;
    }
    if (!found->is_number_integer() || found->get<std::int64_t>() < std::numeric_limits<T>::min() ||
        found->get<std::int64_t>() > std::numeric_limits<T>::max()) {
        return false;
    }
    out = static_cast<T>(found->get<std::int64_t>());
    return true;
}

bool ReadText(const nlohmann::json& node, const char* key, std::optional<std::string>& out) {
    const auto found = node.find(key);
    if (found == node.end()) {
        return true;
    }
    if (!found->is_string()) {
        return false;
    }
    out = found->get<std::string>();
    return true;
}

// A node's own values and, below it, its children; a tree deeper than the node classes allow fails
// at its first child below the last level.
bool ReadNode(const nlohmann::json& json, Nested::AnyBase& node) {
    // The node's own dataKey is not read here: a child gets it through Create, the root from
    // FromFields. On failure the node may be partly filled, and FromFields drops the whole tree.
    if (!json.is_object() || !ReadText(json, "typeName", node.typeName) ||
        !ReadText(json, "baseValue", node.baseValue) || !ReadNumber(json, "valueType", node.valueType) ||
        !ReadNumber(json, "typeFlags", node.typeFlags) || !ReadNumber(json, "listCount", node.listCount) ||
        !ReadNumber(json, "elementTypeFlags", node.elementTypeFlags)) {
        return false;
    }
    const auto items = json.find("items");
    if (items == json.end()) {
        return true;
    }
    if (!items->is_array()) {
        return false;
    }
    for (const auto& item : *items) {
        // An item that is not an object gets its own end() as key, so one test below refuses both
        // it and an object without a dataKey.
        const auto key = item.is_object() ? item.find("dataKey") : item.end();
        std::uint8_t flags = 0;
        // The flags are read ahead because Create needs them; ReadNode reads them again into the
        // child. Without the key they are 0.
        if (key == item.end() || !key->is_string() || !ReadNumber(item, "typeFlags", flags)) {
            return false;
        }
        try {
            if (!ReadNode(item, *node.Create(key->get<std::string>(), flags))) {
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Absent fields keep their defaults, but one field of the wrong type makes the whole result null.
// No interpreted object is made and no path is looked up here.
std::shared_ptr<Engine::Component> ScriptComponent::FromFields(const nlohmann::json& fields) {
    if (!fields.is_object()) {
        return nullptr;
    }
    auto component = std::make_shared<ScriptComponent>();
    auto data = std::make_unique<CustomizeData>();
    if (const auto typeName = fields.find("typeName"); typeName != fields.end()) {
        if (!typeName->is_string()) {
            return nullptr;
        }
        data->typeName = typeName->get<std::string>();
    }
    if (const auto bytes = fields.find("bytes"); bytes != fields.end()) {
        if (!bytes->is_string()) {
            return nullptr;
        }
        try {
            data->bytes = Runtime::FromBase64(bytes->get<std::string>());
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    if (const auto root = fields.find("anyValue"); root != fields.end()) {
        data->anyValue = std::make_shared<Nested::Any0>();
        const auto key = root->is_object() ? root->find("dataKey") : root->end();
        if (key == root->end() || !key->is_string() || !ReadNode(*root, *data->anyValue)) {
            return nullptr;
        }
        // An empty key is accepted, and IsUsedBytes then still chooses the bytes over this tree.
        data->anyValue->dataKey = key->get<std::string>();
    }
    std::vector<std::string> paths;
    if (const auto objs = fields.find("objs"); objs != fields.end()) {
        if (!objs->is_array()) {
            return nullptr;
        }
        for (const auto& path : *objs) {
            if (!path.is_string()) {
                return nullptr;
            }
            paths.push_back(path.get<std::string>());
        }
    }
    component->SetStored(std::move(data), std::move(paths));
    return component;
}

namespace {

// "Root/Child/Grandchild" from the root of `from`'s tree, the root's own name first.
Engine::Ptr<Engine::Object> Resolve(const Engine::Component& from, const std::string& path) {
    Engine::Ptr<Engine::Transform> root = from.GetTransform();
    while (root->Parent()) {
        root = root->Parent();
    }
    // For "Root/Child/Grandchild" the slash is at 4: "Root" is compared with the root's name and
    // Find gets "Child/Grandchild". For "Root" alone there is no slash, so the whole path is
    // compared and the root itself is the result.
    const std::size_t slash = path.find('/');
    if (path.substr(0, slash) != root->GetWorldObject()->Name()) {
        return nullptr;
    }
    const Engine::Ptr<Engine::Transform> found =
        slash == std::string::npos ? root : root->Find(std::string_view(path).substr(slash + 1));
    return found ? Engine::Ptr<Engine::Object>(found->GetWorldObject()) : nullptr;
}

}  // namespace

void ScriptComponent::Register() {
    Engine::ComponentFactory::Register("qorm.ScriptComponent", &ScriptComponent::FromFields);
}

// The paths become objects only in OnAfterDeserialize. It has to run before the first refType()
// call if the fields refer to engine objects, or the object is made with the list as it stands.
void ScriptComponent::SetStored(std::unique_ptr<CustomizeData> data, std::vector<std::string> objectPaths) {
    customizeData = std::move(data);
    m_objectPaths = std::move(objectPaths);
}

// Null without stored data, with an empty type name or after the type was refused, so callers have
// to check the result.
std::shared_ptr<RefType> ScriptComponent::refType() {
    return customizeData ? customizeData->GetRefType(*this) : nullptr;
}

void ScriptComponent::SetInstance(const Runtime::Value& obj) {
    if (!customizeData) {
        customizeData = std::make_unique<CustomizeData>();
    }
    customizeData->SetInstance(obj, *this);
}

// The name is the argument here: the object's OnEvent method receives it. In OnFunction the name
// selects the method, which is called without arguments.
void ScriptComponent::OnEvent(const std::string& name) {
    if (const auto handle = s_isQuit ? nullptr : refType()) {
        handle->InvokeMethod("OnEvent", name);
    }
}

void ScriptComponent::OnFunction(const std::string& name) {
    if (const auto handle = s_isQuit ? nullptr : refType()) {
        handle->InvokeMethod(name);
    }
}

// Describes the live object, not the stored fields, and may create it first. A type T with hp at
// 5, an empty target and a nested stats object gives "T hp=5 target=null stats={...}".
std::string ScriptComponent::DescribeFields() {
    const auto handle = refType();
    if (!handle || handle->Instance().IsNull()) {
        return {};
    }
    std::string text = handle->FullName();
    for (const auto& field : ComponentSerialize::WriteToTS(handle->Instance())->items()) {
        text += " " + field->dataKey + "=";
        if (field->baseValue) {
            text += *field->baseValue;
        } else if (field->engineObj) {
            text += field->engineObj->Name();
        } else {
            text += field->valueType == 0 ? "null" : "{...}";
        }
    }
    return text;
}

// Copies the stored fields but not the live object: the copy makes its own, and changes made to
// the live object since its restore are not carried over.
std::shared_ptr<Engine::Component> ScriptComponent::CloneComponent() const {
    auto copy = std::make_shared<ScriptComponent>();
    if (customizeData) {
        auto data = std::make_unique<CustomizeData>();
        data->typeName = customizeData->typeName;
        data->objs = customizeData->objs;
        data->bytes = customizeData->bytes;
        // Merging only reads the tree, so the copies share it.
        data->anyValue = customizeData->anyValue;
        copy->SetStored(std::move(data), m_objectPaths);
    }
    return copy;
}

void ScriptComponent::OnAfterDeserialize() {
    if (!customizeData) {
        return;
    }
    // Without paths the list is left alone, so a clone of such a component keeps the objects
    // copied from its source. With paths it is rebuilt, so a repeated restore does not append to
    // the old entries.
    if (!m_objectPaths.empty()) {
        customizeData->objs.clear();
        for (const std::string& path : m_objectPaths) {
            Engine::Ptr<Engine::Object> object = Resolve(*this, path);
            if (!object) {
                L::LogErrorFormat("ScriptComponent objs:{0} not find!", path);
            }
            // A missing object is still added, as null, because the stored fields refer to objects
            // by position. If the second of three paths fails, the third object stays at index 2.
            customizeData->objs.push_back(std::move(object));
        }
    }
    customizeData->OnAfterDeserialize(*this);
}

// The flag is tested before refType(), so after quitting no object is created just to receive a
// message.
void ScriptComponent::Forward(const char* method) {
    if (const auto handle = s_isQuit ? nullptr : refType()) {
        handle->TryInvokeMethod(method);
    }
}

void ScriptComponent::Awake() {
    Forward("Awake");
}

void ScriptComponent::Start() {
    Forward("Start");
}

void ScriptComponent::OnEnable() {
    Forward("OnEnable");
}

void ScriptComponent::OnDisable() {
    Forward("OnDisable");
}

void ScriptComponent::OnDestroy() {
    Forward("OnDestroy");
}

void ScriptComponent::OnApplicationQuit() {
    // Set before the call, so messages that the quit handler sets off are already dropped. That is
    // also why the object is called directly below: Forward would now do nothing.
    s_isQuit = true;
    if (const auto handle = refType()) {
        handle->TryInvokeMethod("OnApplicationQuit");
    }
}

}  // namespace qorm
