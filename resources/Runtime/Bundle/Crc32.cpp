/*
 * Computes reflected, table-driven CRCs, so bytes enter at the low end of the register. An object
 * carries the raw register from chunk to chunk through HashCore, and HashFinal inverts and keeps
 * the result; the static Compute overloads do the same in one call. The default polynomial runs
 * over sliced tables shared by the process, any other one byte at a time over a table built for
 * it.
 */
#include "resources/Runtime/Bundle/Crc32.h"

#include <stdexcept>

namespace Qor::ResourceManagement {

namespace {

// The default polynomial's table and the seven derived ones that let eight bytes go in one step.
struct SlicedTables {
    std::array<Crc32::Table, 8> t;
    SlicedTables() {
        t[0] = Crc32::InitializeTable(Crc32::DefaultPolynomial);
        // t[k][i] is the effect of byte i followed by k zero bytes, got by pushing t[k - 1][i]
        // through one more zero byte, so each row needs the one before it complete.
        for (int k = 1; k < 8; ++k)
            for (int i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};

const SlicedTables& Default() {
    static const SlicedTables tables;  // built once; the first build is idempotent
    return tables;
}

std::uint32_t UpdateBytewise(const Crc32::Table& table, std::uint32_t v, const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) v = table[(v ^ p[i]) & 0xFF] ^ (v >> 8);
    return v;
}

std::uint32_t UpdateDefault(std::uint32_t v, const std::uint8_t* p, std::size_t n) {
    const auto& t = Default().t;
    while (n >= 8) {
        // The register is folded into the first four bytes, joined low byte first whatever the
        // host's byte order. p[0] has seven bytes after it and uses t[7]; p[7] has none and uses
        // t[0]. With n = 20, two steps run and four bytes are left for the bytewise loop.
        const std::uint32_t lo = v ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                      std::uint32_t(p[3]) << 24);
        v = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
            t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        n -= 8;
    }
    return UpdateBytewise(t[0], v, p, n);
}

}  // namespace

Crc32::Crc32(std::uint32_t polynomial, std::uint32_t seed)
    : m_Hash(seed), m_Seed(seed), isDefault_(polynomial == DefaultPolynomial) {
    if (isDefault_) {
        m_Table = &Default().t[0];
    } else {
        ownTable_ = InitializeTable(polynomial);
        m_Table = &ownTable_;
    }
}

std::uint32_t Crc32::Update(std::uint32_t value, std::span<const std::uint8_t> bytes) const {
    return isDefault_ ? UpdateDefault(value, bytes.data(), bytes.size())
                      : UpdateBytewise(*m_Table, value, bytes.data(), bytes.size());
}

void Crc32::HashCore(std::span<const std::uint8_t> chunk) {
    m_Hash = Update(m_Hash, chunk);
}

std::array<std::uint8_t, 4> Crc32::HashFinal() {
    // m_Hash itself stays uninverted, so HashCore can go on with further chunks afterwards.
    hashValue_ = UInit32ToBigEndianBytes(~m_Hash);
    return hashValue_;
}

std::array<std::uint8_t, 4> Crc32::ComputeHash(std::span<const std::uint8_t> bytes) {
    Initialize();
    HashCore(bytes);
    return HashFinal();
}

std::uint32_t Crc32::Compute(std::span<const std::uint8_t> buffer) {
    return Compute(DefaultPolynomial, DefaultSeed, buffer);
}

// The seed is the raw register: to continue from an earlier result r, pass ~r.
std::uint32_t Crc32::Compute(std::uint32_t seed, std::span<const std::uint8_t> buffer) {
    return Compute(DefaultPolynomial, seed, buffer);
}

std::uint32_t Crc32::Compute(std::uint32_t polynomial, std::uint32_t seed, std::span<const std::uint8_t> buffer) {
    if (polynomial == DefaultPolynomial) return ~UpdateDefault(seed, buffer.data(), buffer.size());
    const Table table = InitializeTable(polynomial);
    return ~UpdateBytewise(table, seed, buffer.data(), buffer.size());
}

Crc32::Table Crc32::InitializeTable(std::uint32_t polynomial) {
    Table table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t v = i;
        // For i = 128, seven shifts bring the bit down to 1 and the eighth yields the polynomial
        // itself.
        for (int k = 0; k < 8; ++k) v = (v >> 1) ^ ((v & 1) ? polynomial : 0);
        table[i] = v;
    }
    return table;
}

std::uint32_t Crc32::CalculateHash(const Table& table, std::uint32_t seed, std::span<const std::uint8_t> buffer,
                                   std::size_t start, std::size_t size) {
    // Subtracting after the first test avoids an overflow of start + size. In a buffer of 10,
    // start 8 with size 3 throws, while start 10 with size 0 passes.
    if (start > buffer.size() || size > buffer.size() - start)
        throw std::out_of_range("The range lies outside the buffer.");
    return UpdateBytewise(table, seed, buffer.data() + start, size);
}

std::array<std::uint8_t, 4> Crc32::UInit32ToBigEndianBytes(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

}  // namespace Qor::ResourceManagement
