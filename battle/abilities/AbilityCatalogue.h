#pragma once

// The behaviours built so far in their AbilityFactory slots. The client's world set-up calls Install
// on the main thread before any battle runs; nothing installs from static initialisers.
class AbilityCatalogue {
public:
    static void Install();
};
