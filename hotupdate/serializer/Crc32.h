#pragma once

#include <cstdint>
#include <span>

namespace qorm {

// The standard CRC-32 (zlib, IEEE 802.3): feeding bytes in pieces gives the value of feeding them at once.
class Crc32 final {
public:
    static constexpr std::uint32_t CrcSeed = 4294967295u;

    // The table of the reflected polynomial 0xEDB88320.
    static std::span<const std::uint32_t, 256> CrcTable();
    // One table step, without the inversions before and after.
    static std::uint32_t ComputeCrc32(std::uint32_t oldCrc, std::uint8_t value);

    std::int64_t Value() const { return crc; }
    void SetValue(std::int64_t value) { crc = static_cast<std::uint32_t>(value); }
    void Reset() { crc = 0; }
    // Feeds the low byte.
    void Update(std::int32_t value);
    void Update(std::span<const std::uint8_t> buffer);
    void Update(std::span<const std::uint8_t> buffer, std::int32_t offset, std::int32_t count);

    static std::uint32_t To(std::uint32_t crc, std::span<const std::uint8_t> bytes, std::int32_t offset,
                            std::int32_t count);
    static std::uint32_t To(std::span<const std::uint8_t> bytes);

private:
    std::uint32_t crc = 0;
};

}  // namespace qorm
