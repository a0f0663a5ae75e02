/*
 * Turns a JSON description into a tree of template objects, depth first. Read settles the root's
 * name and creates it, then Fill applies each node's state, transform and components before it
 * recurses into the children. The first error stops the work: its text goes into the shared
 * `error` string, false travels up through the recursion, and Read returns null in place of the
 * partly built tree.
 */
#include "platform/engine/TemplateReader.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Transform.h"

namespace Engine {
namespace {

// Fill calls itself once per level, so this bounds its stack use. The root has depth 0, so 65
// levels are accepted.
constexpr int cMaxDepth = 64;

// Reads an optional array into `count` consecutive floats starting at `out`. A missing key
// succeeds and leaves `out` untouched, so the caller's initial values act as the defaults. When an
// element is not a number, those before it have already been written.
bool ReadFloats(const nlohmann::json& node, const char* key, size_t count, float* out, std::string& error) {
    const auto found = node.find(key);
    if (found == node.end()) {
        return true;
    }
    if (!found->is_array() || found->size() != count) {
        error = std::string("\"") + key + "\" must be an array of " + std::to_string(count) + " numbers";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!(*found)[i].is_number()) {
            error = std::string("\"") + key + "\" must be an array of " + std::to_string(count) + " numbers";
            return false;
        }
        out[i] = (*found)[i].get<float>();
    }
    return true;
}

// Applies one node to an existing object. On failure the object keeps what was applied so far, so
// the caller must discard the tree. Keys it does not look up are ignored, unlike the fields of a
// component.
bool Fill(WorldObject& object, const nlohmann::json& node, int depth, std::string& error) {
    if (!node.is_object()) {
        error = "a world object must be a JSON object";
        return false;
    }
    if (depth > cMaxDepth) {
        error = "the tree is nested too deeply";
        return false;
    }
    if (const auto active = node.find("active"); active != node.end()) {
        if (!active->is_boolean()) {
            error = "\"active\" must be true or false";
            return false;
        }
        object.SetActive(active->get<bool>());
    }
    if (const auto layer = node.find("layer"); layer != node.end()) {
        // The range is tested on the 64-bit value before narrowing to int; otherwise 4294967296
        // could turn into 0 and pass.
        if (!layer->is_number_integer() || layer->get<int64_t>() < 0 || layer->get<int64_t>() > 31) {
            error = "\"layer\" must be an integer from 0 to 31";
            return false;
        }
        object.SetLayer(layer->get<int>());
    }
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    if (!ReadFloats(node, "position", 3, &position.x, error) ||
        !ReadFloats(node, "rotation", 4, &rotation.x, error) ||
        !ReadFloats(node, "scale", 3, &scale.x, error)) {
        return false;
    }
    Transform& transform = *object.GetTransform();
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);

    const auto components = node.find("components");
    if (components != node.end()) {
        if (!components->is_array()) {
            error = "\"components\" must be an array";
            return false;
        }
        for (const auto& fields : *components) {
            // For an entry that is not an object, the end iterator stands for "not found", so one
            // test below covers both cases.
            const auto type = fields.is_object() ? fields.find("type") : fields.end();
            if (type == fields.end() || !type->is_string()) {
                error = "a component needs a \"type\" text";
                return false;
            }
            auto component = ComponentFactory::Make(type->get<std::string>(), fields);
            if (!component) {
                error =
                    "the component \"" + type->get<std::string>() + "\" is unknown or its fields do not fit";
                return false;
            }
            object.AttachComponent(std::move(component));
        }
    }
    const auto children = node.find("children");
    if (children == node.end()) {
        return true;
    }
    if (!children->is_array()) {
        error = "\"children\" must be an array";
        return false;
    }
    for (const auto& childNode : *children) {
        // A child that is not an object gets an empty name here and is then refused by Fill, which
        // reports the reason.
        const auto name = childNode.is_object() ? childNode.find("name") : childNode.end();
        if (name != childNode.end() && !name->is_string()) {
            error = "\"name\" must be a text";
            return false;
        }
        Ptr<WorldObject> child =
            object.AddTemplateChild(name == childNode.end() ? std::string() : name->get<std::string>());
        if (!Fill(*child, childNode, depth + 1, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<WorldObject> TemplateReader::Read(const nlohmann::json& description,
                                                  const std::string& defaultName, std::string& error) {
    std::string name = defaultName;
    // Any other kind of JSON value skips the name lookup, and the first test in Fill refuses it.
    if (description.is_object()) {
        if (const auto found = description.find("name"); found != description.end()) {
            if (!found->is_string()) {
                error = "\"name\" must be a text";
                return nullptr;
            }
            name = found->get<std::string>();
        }
    }
    auto root = WorldObject::CreateTemplate(std::move(name));
    if (!Fill(*root, description, 0, error)) {
        return nullptr;
    }
    return root;
}

}  // namespace Engine
