#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "hotupdate/components/CustomizeData.h"
#include "hotupdate/reflection/RefType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/engine/ISerializationCallbackReceiver.h"
#include "platform/runtime/NativeType.h"

namespace qorm {

// A scene component standing for an object of the hot-update assembly: it names the interpreted
// type, keeps the object's fields as stored data, makes the object when an instance of its world
// object is restored and forwards its lifecycle to the object's methods of the same names. Main
// thread only.
class ScriptComponent : public Engine::Behaviour,
                        public Engine::ICloneableComponent,
                        public Engine::ISerializationCallbackReceiver {
public:
    // Makes "qorm.ScriptComponent" known to scenes and templates:
    //   {"type": "qorm.ScriptComponent", "typeName": "Ns.Type", "objs": ["Root/Child", ...],
    //    "bytes": "<Base64>"} or, for the tree form, "anyValue": {"dataKey": ".root", "valueType": 1,
    //    "items": [{"dataKey": "a", "typeFlags": 13, "baseValue": "x"}, ...]}.
    // "objs" name world objects of the component's own tree by their path of names from its root.
    static void Register();

    // Once the application starts quitting, every script component stays silent for the rest of the
    // process.
    static bool isQuit() { return s_isQuit; }

    // The handle on the hosted object, made on first use; null without stored data.
    std::shared_ptr<RefType> refType();
    void SetInstance(const Runtime::Value& obj);
    // The object's "OnEvent" with the name; a missing method is logged.
    void OnEvent(const std::string& name);
    // The object's method of that name, without arguments; a missing method is logged.
    void OnFunction(const std::string& name);

    // The hosted type and each stored field as "name=value", in field order: "Ns.Type a=x b=2"; empty
    // without a hosted object.
    std::string DescribeFields();

    const CustomizeData* StoredData() const { return customizeData.get(); }

    // The stored data and scene references travel to the copy; the hosted object does not.
    std::shared_ptr<Engine::Component> CloneComponent() const override;
    void OnBeforeSerialize() override {}
    void OnAfterDeserialize() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    static void ResetQuitForTest() { s_isQuit = false; }

    std::unique_ptr<CustomizeData> customizeData;

private:
    // Null when the fields do not fit.
    static std::shared_ptr<Engine::Component> FromFields(const nlohmann::json& fields);
    void SetStored(std::unique_ptr<CustomizeData> data, std::vector<std::string> objectPaths);
    void Forward(const char* method);

    // Scene references, resolved against the instance's tree when it is restored.
    std::vector<std::string> m_objectPaths;
    static inline bool s_isQuit = false;
};

TAVRIX_NATIVE_CLASS(ScriptComponent, "qorm.ScriptComponent", Engine::Behaviour);

}  // namespace qorm
