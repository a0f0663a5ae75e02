#pragma once

// Makes the presentation's template content known to the engine before any template loads: the
// animation configuration with its clip list and the bars' render values. Runs again harmlessly.
void RegisterPresentationKinds();
