// Qor::ResourceManagement::Crc32: the CRC-32 of IEEE 802.3 and zlib (reflected polynomial
// 0xEDB88320, seed 0xFFFFFFFF, final inversion), fed in chunks, or for any polynomial and seed.
// The default polynomial runs eight bytes a step. Any thread; one object per thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Qor::ResourceManagement {

class Crc32 {
public:
    static constexpr std::uint32_t DefaultPolynomial = 0xEDB88320u;
    static constexpr std::uint32_t DefaultSeed = 0xFFFFFFFFu;
    using Table = std::array<std::uint32_t, 256>;

    Crc32() : Crc32(DefaultPolynomial, DefaultSeed) {}
    Crc32(std::uint32_t polynomial, std::uint32_t seed);

    // Restarts from the seed.
    void Initialize() { m_Hash = m_Seed; }
    void HashCore(std::span<const std::uint8_t> chunk);
    // The finished CRC, most significant byte first; it also stays as Hash().
    std::array<std::uint8_t, 4> HashFinal();
    const std::array<std::uint8_t, 4>& Hash() const { return hashValue_; }
    // Initialize, HashCore over `bytes`, HashFinal.
    std::array<std::uint8_t, 4> ComputeHash(std::span<const std::uint8_t> bytes);

    static std::uint32_t Compute(std::span<const std::uint8_t> buffer);
    static std::uint32_t Compute(std::uint32_t seed, std::span<const std::uint8_t> buffer);
    static std::uint32_t Compute(std::uint32_t polynomial, std::uint32_t seed, std::span<const std::uint8_t> buffer);
    static Table InitializeTable(std::uint32_t polynomial);
    // The raw update from `seed` over buffer[start, start + size), without the final inversion.
    static std::uint32_t CalculateHash(const Table& table, std::uint32_t seed, std::span<const std::uint8_t> buffer,
                                       std::size_t start, std::size_t size);
    static std::array<std::uint8_t, 4> UInit32ToBigEndianBytes(std::uint32_t value);

private:
    std::uint32_t Update(std::uint32_t value, std::span<const std::uint8_t> bytes) const;

    std::uint32_t m_Hash;
    std::uint32_t m_Seed;
    const Table* m_Table;
    Table ownTable_{};
    bool isDefault_;
    std::array<std::uint8_t, 4> hashValue_{};
};

}  // namespace Qor::ResourceManagement
