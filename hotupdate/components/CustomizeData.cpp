/*
 * Turns a stored type name and stored fields into a live interpreted object and tells that object
 * which component hosts it. GetRefType restores on demand, OnAfterDeserialize does the restoring,
 * and SetInstance takes over an object made elsewhere. They share the handle and the refused flag,
 * which keeps a refused name from being tried again at every GetRefType call.
 */
#include "hotupdate/components/CustomizeData.h"

#include <exception>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/ComponentSerialize.h"

namespace qorm {
namespace {

void SetScriptObj(RefType& handle, Engine::Component& owner) {
    handle.TrySetProperty("scriptObj", Runtime::Value::Box(&owner));
}

}  // namespace

std::shared_ptr<RefType> CustomizeData::GetRefType(Engine::Component& owner) {
    if (!refType_ && !refused_ && !typeName.empty()) {
        OnAfterDeserialize(owner);
    }
    return refType_;
}

void CustomizeData::OnAfterDeserialize(Engine::Component& owner) {
    refused_ = false;
    if (typeName.empty()) {
        refType_.reset();
        return;
    }
    // A live object of the same type is kept, so a repeated restore merges into it and references
    // to it stay valid.
    if (!refType_ || refType_->Instance().IsNull() || refType_->FullName() != typeName) {
        IL::TypeInfo type;
        // Only a name found as a native type is refused here. An unknown name goes on to RefType,
        // whose exception is handled below.
        if (IL::Help::TryGetTypeByFullName(typeName, type) && !type.IsInterpreted()) {
            L::LogErrorFormat("type:{0} is not a script type!", typeName);
            refType_.reset();
            refused_ = true;
            return;
        }
        try {
            refType_ = std::make_shared<RefType>(typeName);
        } catch (const std::exception&) {
            // The registry has logged why the type cannot be made; the scene still loads.
            refType_.reset();
            refused_ = true;
            return;
        }
    }
    const Runtime::Value& instance = refType_->Instance();
    if (instance.IsNull()) {
        return;
    }
    if (IsUsedBytes()) {
        ComponentSerialize::MergeFrom(instance, bytes, objs);
    } else {
        ComponentSerialize::MergeFrom(instance, anyValue.get());
    }
    // Done after the merge, so that a stored value cannot replace the owner.
    SetScriptObj(*refType_, owner);
}

void CustomizeData::SetInstance(const Runtime::Value& obj, Engine::Component& owner) {
    refType_ = std::make_shared<RefType>(obj);
    refused_ = false;
    typeName = refType_->FullName();
    SetScriptObj(*refType_, owner);
}

}  // namespace qorm
