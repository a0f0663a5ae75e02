#pragma once

#include <cstddef>

#include "app/ClientReport.h"

// Loads the 31 tables and joins the role records, filling the report's "tables" and "role records"
// sections. The hot-update assembly drives the loading actions one by one; without it the client runs
// them all itself.
class TableBootstrap {
public:
    explicit TableBootstrap(ClientReport& report);

    std::size_t ActionCount() const;
    // Runs one loading action and reports its row count; a failure is reported, with where in the
    // table it arose, and rethrown.
    void RunAction(std::size_t index);
    // Summarises the tables and joins the role records; false, with every failure reported, when a
    // table or the joining failed.
    bool Finish();
    // Every action, then Finish.
    bool Run();

private:
    ClientReport& m_report;
    ClientReport::Section& m_section;
    std::size_t m_rows = 0;
    bool m_failed = false;
};
