#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// SHA-256, so that two files of equal size can be told equal by one read
// of each: two different files give the same digest only by a chance no
// file area meets.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;
    Sha256();
    void Update(const void* data, std::size_t size);
    // The digest of everything given; the object is used up.
    Digest Finish();

private:
    void Compress(const std::uint8_t* block);
    std::array<std::uint32_t, 8> State;
    std::array<std::uint8_t, 64> Block{};
    std::size_t Filled = 0;
    std::uint64_t Length = 0;
};

// The digest of a regular file's contents (a DOS path, mapped); nothing
// when it is no regular file or cannot be read whole.
std::optional<Sha256::Digest> DigestOfFile(std::string_view dosPath);

}  // namespace platform
