#pragma once

#include <istream>
#include <memory>
#include <string>

#include "hotupdate/runtime/IResLoad.h"

namespace qorm {

// The one optional provider of resource streams; the loader stores it and clears it on release.
// Main thread only.
class ResLoad {
public:
    // Null clears it.
    static void Set(std::shared_ptr<IResLoad> provider);
    static const std::shared_ptr<IResLoad>& Current();
    // Without a provider, a null-reference error.
    static std::shared_ptr<std::istream> GetStream(const std::string& path);

private:
    static std::shared_ptr<IResLoad>& Provider();
};

}  // namespace qorm
