#pragma once

#include <memory>

#include "app/ClientReport.h"

namespace Script {
class Domain;
class Object;
}  // namespace Script

// The hot-update assembly's start-up as far as the client has it: loads "@dll/tavrixhotfix" from the
// built-in resources into a child script domain, creates its entry `Tavrix.Main` and calls its Init,
// through which the assembly loads the tables. Without the assembly (or its entry type) it logs
// "type:Tavrix.Main not find!" and loads the tables itself. The domain lives as long as this does.
class HotfixEntry {
public:
    HotfixEntry();
    ~HotfixEntry();

    // Fills the report's "hot-update assembly", "tables" and "role records" sections; false when the
    // tables or role records failed.
    bool Start(ClientReport& report);

private:
    std::unique_ptr<Script::Domain> m_domain;
    std::shared_ptr<Script::Object> m_entry;
};
