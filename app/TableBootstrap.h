#pragma once

class ClientReport;

namespace TableBootstrap {

// Stands in for the hot-update assembly's start-up until it exists: runs every table loading action,
// then joins the role records. Fills the report's "tables" and "role records" sections; false, with
// every failure reported as an error, when a table or the joining fails.
bool Run(ClientReport& report);

}  // namespace TableBootstrap
