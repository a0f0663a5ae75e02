#pragma once

// Makes the game flow's template content known before any template loads: the village's buildings and
// their colliders, and the loot light's icon and glow. Runs again harmlessly.
void RegisterGameKinds();
