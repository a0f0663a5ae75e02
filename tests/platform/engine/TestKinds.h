/*
 * Supplies component and data-asset kinds that exist only for tests, plus the folder of their
 * fixture files. RegisterTestKinds makes them known by name, after which JSON that names them can
 * be turned into instances. Markers then report waking and destruction to one shared log that
 * tests compare.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/ICloneableComponent.h"
#include "tests/TestPaths.h"

namespace Engine::Testing {

// A copyable behaviour that records its wake-ups ("tag:children of its object when it woke").
class TestMarker final : public Behaviour, public ICloneableComponent {
public:
    std::string tag;

    // One list for the whole process, which nothing here clears; a test that compares it has to
    // empty it first.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Makes "Test.Marker" known to templates: {"type": "Test.Marker", "tag": "..."}.
    static void Register() {
        ComponentFactory::Register("Test.Marker",
                                   [](const nlohmann::json& fields) -> std::shared_ptr<Component> {
                                       const auto tag = fields.find("tag");
                                       // A tag is required: a missing or non-string one yields no
                                       // component.
                                       if (tag == fields.end() || !tag->is_string()) {
                                           return nullptr;
                                       }
                                       auto marker = std::make_shared<TestMarker>();
                                       marker->tag = tag->get<std::string>();
                                       return marker;
                                   });
    }

    // Copies the tag alone; the new marker has no object yet and logs nothing until it wakes.
    std::shared_ptr<Component> CloneComponent() const override {
        auto copy = std::make_shared<TestMarker>();
        copy->tag = tag;
        return copy;
    }

protected:
    // The child count shows whether the children were already attached when the object woke.
    void Awake() override { Log().push_back(tag + ":" + std::to_string(GetTransform()->ChildCount())); }
    void OnDestroy() override { Log().push_back("destroyed " + tag); }
};

// Data-asset kinds: Test.Tuning derives from the data-asset type directly, Test.SpecialTuning through it.
class Tuning : public DataAsset {
public:
    int speed = 0;

    // Accepts whole numbers only, so 1.5 or a quoted number is refused and speed keeps its former
    // value.
    bool Read(const nlohmann::json& fields) override {
        const auto found = fields.find("speed");
        if (found == fields.end() || !found->is_number_integer()) {
            return false;
        }
        speed = found->get<int>();
        return true;
    }
};

class SpecialTuning final : public Tuning {};

// Call it before reading anything that names these kinds.
inline void RegisterTestKinds() {
    TestMarker::Register();
    DataAsset::RegisterKind<Tuning>("Test.Tuning");
    DataAsset::RegisterKind<SpecialTuning, Tuning>("Test.SpecialTuning");
}

inline std::filesystem::path FixtureResources() {
    // The leading colons are needed: inside this namespace a plain Testing would mean
    // Engine::Testing.
    return ::Testing::SourceFolder() / "tests" / "fixtures" / "resources";
}

}  // namespace Engine::Testing
