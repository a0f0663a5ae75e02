#pragma once

// Makes the presentation's template content known to the engine before any template loads: the
// animation configuration with its clip list and the render values of the bars and numbers. Runs again harmlessly.
void RegisterPresentationKinds();
