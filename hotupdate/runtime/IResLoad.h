#pragma once

#include <istream>
#include <memory>
#include <string>

namespace qorm {

// A provider of resource streams for interpreted code.
class IResLoad {
public:
    virtual ~IResLoad() = default;
    virtual std::shared_ptr<std::istream> GetStream(const std::string& path) = 0;
};

}  // namespace qorm
