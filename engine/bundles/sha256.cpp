/*
 * Turns bytes fed in parts of any size into a SHA-256 digest. Update passes full 64-byte blocks to
 * Compress, which folds each into the eight state words, and keeps an incomplete tail in the
 * buffer for the next call. Final pads that tail through Update itself, reads the digest out of
 * the state and resets the object, so a digest can be taken only once for the bytes fed. The hex
 * functions are thin layers over this path.
 */
#include "engine/bundles/sha256.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// n must stay within 1 to 31, as a shift by 32 is undefined for a 32-bit value; the calls here
// pass 2 to 25.
constexpr std::uint32_t rotateRight(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

}  // namespace

Sha256::Sha256() {
    Reset();
}

void Sha256::Reset() {
    state_ = kInitialState;
    buffered_ = 0;
    totalBytes_ = 0;
}

// Reads exactly 64 bytes from block, so callers pass only full blocks. The sums rely on unsigned
// arithmetic wrapping modulo 2^32.
void Sha256::Compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w{};
    for (int i = 0; i < 16; ++i) {
        // Bytes are joined big-endian whatever the machine's own order: 0x61 0x62 0x63 0x80 gives
        // 0x61626380.
        w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
               (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        // Reaches back at most 16 words, hence the start at 16: w[16] is built from w[0], w[1],
        // w[9] and w[14].
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
        const std::uint32_t choose = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choose + kRoundConstants[i] + w[i];
        const std::uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // The registers shift from h down to a, so each takes its neighbour's old value; another
        // order would overwrite values still needed.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the old state, not replacing it, chains this block to all blocks before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

void Sha256::Update(std::string_view data) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    std::size_t size = data.size();
    totalBytes_ += size;
    if (buffered_ > 0) {
        const std::size_t take = std::min(size, buffer_.size() - buffered_);
        std::memcpy(buffer_.data() + buffered_, bytes, take);
        buffered_ += take;
        bytes += take;
        size -= take;
        // The buffer is still short of a block and the input is used up, so the bytes wait for the
        // next call.
        if (buffered_ < buffer_.size()) return;
        Compress(buffer_.data());
        buffered_ = 0;
    }
    // Full blocks are hashed straight from the input without a copy; fewer than 64 bytes are left
    // for the buffer.
    for (; size >= buffer_.size(); bytes += buffer_.size(), size -= buffer_.size()) Compress(bytes);
    if (size > 0) std::memcpy(buffer_.data(), bytes, size);
    buffered_ = size;
}

std::array<std::uint8_t, Sha256::kDigestBytes> Sha256::Final() {
    // Padding: a one bit, zeros up to 56 bytes into a block, then the length in bits, big-endian.
    const std::uint64_t bits = totalBytes_ * 8;
    // 72 bytes is the longest case: with 56 bytes buffered, 64 bytes of padding and 8 of length.
    std::array<std::uint8_t, 72> padding{};
    padding[0] = 0x80;
    // With 3 bytes buffered this is 53, and 3 + 53 + 8 fills one block. With 60 buffered it is
    // also 60, and 60 + 60 + 8 fills two.
    const std::size_t padBytes = buffered_ < 56 ? 56 - buffered_ : 120 - buffered_;
    for (int i = 0; i < 8; ++i) padding[padBytes + i] = std::uint8_t(bits >> (56 - 8 * i));
    // Ends exactly on a block boundary, so the state is complete. The bit count was taken earlier
    // because this call adds the padding to totalBytes_.
    Update(std::string_view(reinterpret_cast<const char*>(padding.data()), padBytes + 8));

    std::array<std::uint8_t, kDigestBytes> digest{};
    for (std::size_t i = 0; i < state_.size(); ++i) {
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = std::uint8_t(state_[i] >> (24 - 8 * j));
    }
    Reset();
    return digest;
}

std::string Sha256::FinalHex() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * kDigestBytes);
    for (std::uint8_t byte : Final()) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0xf]);
    }
    return hex;
}

std::string Sha256Hex(std::string_view data) {
    Sha256 hash;
    hash.Update(data);
    return hash.FinalHex();
}

// Upper case passes here while FinalHex writes lower case, so bring both to one case before
// comparing them as text.
bool IsSha256Hex(std::string_view text) {
    if (text.size() != 2 * Sha256::kDigestBytes) return false;
    for (char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit) return false;
    }
    return true;
}

}  // namespace engine
