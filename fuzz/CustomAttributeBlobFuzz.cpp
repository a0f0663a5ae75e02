// Custom attribute blobs come from the hot-update assembly. Input: a parameter count, that many
// parameter kinds, then the blob. Properties: a blob is read into exactly one argument per parameter
// or rejected with FormatException or NotSupportedException, and only a type parameter yields a
// type name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/runtime/Errors.h"
#include "platform/script/CustomAttributeBlob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Blob = Script::CustomAttributeBlob;
    if (size == 0) {
        return 0;
    }
    const std::size_t count = std::min<std::size_t>(data[0] % 8, size - 1);
    std::vector<Blob::Param> params;
    for (std::size_t i = 0; i < count; ++i) {
        params.push_back(Blob::Param(data[1 + i] % (int(Blob::Param::Unsupported) + 1)));
    }
    const auto blob = std::as_bytes(std::span(data + 1 + count, size - 1 - count));
    try {
        const std::vector<Blob::Argument> arguments = Blob::Read(blob, params);
        if (arguments.size() != params.size()) {
            std::abort();
        }
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (arguments[i].isTypeName && params[i] != Blob::Param::Type && params[i] != Blob::Param::Object) {
                std::abort();
            }
        }
    } catch (const Runtime::FormatException&) {
    } catch (const Runtime::NotSupportedException&) {
    }
    return 0;
}
