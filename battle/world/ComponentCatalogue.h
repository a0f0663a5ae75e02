#pragma once

// Registers every component, tag, state, event and buffer element of the battle with the entity
// store, in the catalogue's order, so every run numbers them alike. Runs before any world exists (the
// default world's creation calls it); running it again changes nothing.
void RegisterBattleComponents();
