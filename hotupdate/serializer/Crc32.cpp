/*
 * Computes CRC-32 checksums through zlib, either step by step in an object or in one call. The
 * span overloads of Update end in the range-checked To, while the single-byte one calls zlib
 * directly. The kept value is a finished checksum after each update, so it can be read at that
 * point and still be continued.
 */
#include "hotupdate/serializer/Crc32.h"

#include <zlib.h>

#include "platform/runtime/Errors.h"

namespace qorm {

// CrcTable hands out zlib's own table as 32-bit words, which needs entries of the same size.
static_assert(sizeof(z_crc_t) == sizeof(std::uint32_t));

std::span<const std::uint32_t, 256> Crc32::CrcTable() {
    return std::span<const std::uint32_t, 256>(reinterpret_cast<const std::uint32_t*>(get_crc_table()), 256);
}

// For seed 0xFFFFFFFF and byte 0 the index is 0xFF and the shifted rest 0x00FFFFFF; inverting the
// result gives 0xD202EF8D, the checksum of one zero byte.
std::uint32_t Crc32::ComputeCrc32(std::uint32_t oldCrc, std::uint8_t value) {
    return CrcTable()[(oldCrc ^ value) & 0xFF] ^ (oldCrc >> 8);
}

void Crc32::Update(std::int32_t value) {
    const auto byte = static_cast<Bytef>(value & 0xFF);
    crc = static_cast<std::uint32_t>(crc32(crc, &byte, 1));
}

void Crc32::Update(std::span<const std::uint8_t> buffer) {
    Update(buffer, 0, static_cast<std::int32_t>(buffer.size()));
}

void Crc32::Update(std::span<const std::uint8_t> buffer, std::int32_t offset, std::int32_t count) {
    crc = To(crc, buffer, offset, count);
}

std::uint32_t Crc32::To(std::uint32_t crc, std::span<const std::uint8_t> bytes, std::int32_t offset,
                        std::int32_t count) {
    if (count < 0) {
        throw Runtime::ArgumentOutOfRangeException("Count cannot be less than zero\nParameter name: count");
    }
    // The sum is taken in size_t once both numbers are known not to be negative, so it cannot
    // overflow int32.
    if (offset < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > bytes.size()) {
        throw Runtime::ArgumentOutOfRangeException(
            "Specified argument was out of the range of valid values.\n"
            "Parameter name: offset");
    }
    if (count == 0) {
        // zlib reads a missing buffer as a request for the initial value.
        return crc;
    }
    // zlib inverts before and after, as the checksum does.
    return static_cast<std::uint32_t>(crc32(crc, bytes.data() + offset, static_cast<uInt>(count)));
}

std::uint32_t Crc32::To(std::span<const std::uint8_t> bytes) {
    return To(0, bytes, 0, static_cast<std::int32_t>(bytes.size()));
}

}  // namespace qorm
