#pragma once

namespace TableBootstrap {

// Stands in for the hot-update assembly's start-up until it exists: runs every table loading action,
// printing each table's row count, then joins the role records. False, with every error reported,
// when a table or the joining fails.
bool Run();

}  // namespace TableBootstrap
