#pragma once

// Makes the battle's template content known to the engine before any template loads: the settings
// asset kind, the three converters, and every catalogue type an author may place on a template, under
// its own name with its fields by name. Registers the battle components first; runs again harmlessly.
void RegisterEntityDataKinds();
