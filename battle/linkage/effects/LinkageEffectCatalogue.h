#pragma once

// Every linkage effect family in its LinkageEffectFactory slots. The client's world set-up calls
// Install on the main thread before any battle runs; nothing installs from static initialisers.
class LinkageEffectCatalogue {
public:
    static void Install();
};
