#pragma once

#include "app/ClientReport.h"

// The client's side of the hot-update start-up: `qorm::hotMgr::Init` loads the assembly, whose
// entry's Init loads the tables through the natives bound here; without the assembly (or its entry
// type) the client loads the tables itself. The loaded runtime is released when this ends.
class HotfixEntry {
public:
    HotfixEntry();
    ~HotfixEntry();

    // Fills the report's "hot-update assembly", "tables" and "role records" sections; false when the
    // tables or role records failed.
    bool Start(ClientReport& report);
};
