#pragma once
// SHA-256 digests, for checking downloaded content against the digests that a manifest lists.
//
//     engine::Sha256 hash;
//     hash.Update(part1);
//     hash.Update(part2);
//     std::string hex = hash.FinalHex();      // 64 lowercase hexadecimal digits
//     std::string same = engine::Sha256Hex(part1 + part2);

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// An incremental SHA-256 computation (FIPS 180-4) over bytes fed in any number of parts.
class Sha256 {
  public:
    static constexpr std::size_t kDigestBytes = 32;

    Sha256();
    void Update(std::string_view data);
    // The digest of everything fed so far; the hash starts over afterwards.
    std::array<std::uint8_t, kDigestBytes> Final();
    std::string FinalHex();

  private:
    void Reset();
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_{};
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t totalBytes_ = 0;
};

// The digest of `data` as 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view data);

// True for 64 hexadecimal digits (either case).
bool IsSha256Hex(std::string_view text);

}  // namespace engine
