#include "hotupdate/runtime/ResLoad.h"

#include <utility>

#include "platform/runtime/Errors.h"

namespace qorm {

std::shared_ptr<IResLoad>& ResLoad::Provider() {
    static std::shared_ptr<IResLoad> provider;
    return provider;
}

void ResLoad::Set(std::shared_ptr<IResLoad> provider) {
    Provider() = std::move(provider);
}

const std::shared_ptr<IResLoad>& ResLoad::Current() {
    return Provider();
}

std::shared_ptr<std::istream> ResLoad::GetStream(const std::string& path) {
    const std::shared_ptr<IResLoad> provider = Provider();
    if (!provider) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    return provider->GetStream(path);
}

}  // namespace qorm
