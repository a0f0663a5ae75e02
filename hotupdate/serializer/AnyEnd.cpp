#include "hotupdate/serializer/AnyEnd.h"

#include "platform/runtime/Errors.h"

namespace qorm::Nested {

std::shared_ptr<AnyBase> AnyEnd::CreateSelf() const {
    return std::make_shared<AnyEnd>();
}

std::shared_ptr<AnyBase> AnyEnd::CreateItem() const {
    throw Runtime::Exception("AnyEnd.CreateItem()");
}

AnyList AnyEnd::items() const {
    throw Runtime::Exception("AnyEnd.items Get");
}

void AnyEnd::SetItems(const AnyList&) {
    throw Runtime::Exception("AnyEnd.items set");
}

std::shared_ptr<AnyBase> AnyEnd::Create(const std::string&, std::uint8_t) {
    throw Runtime::Exception("AnyEnd.Create");
}

bool AnyEnd::Get(const std::string&, std::shared_ptr<AnyBase>&) const {
    throw Runtime::Exception("AnyEnd.Get");
}

}  // namespace qorm::Nested
