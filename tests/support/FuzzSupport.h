#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace karvo::test {

// A broken rule ends the run with its words, which libFuzzer then keeps
// beside the input that broke it.
inline void FuzzCheck(bool condition, std::string_view fuzzer, std::string_view what)
{
    if (!condition) {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(fuzzer.size()), fuzzer.data(),
                     static_cast<int>(what.size()), what.data());
        std::abort();
    }
}

// Where a fuzzer's scratch directory goes: in memory where the host has a
// tmpfs and TMPDIR does not say otherwise (every input touches the disk),
// else the system's temporary directory (TempDir's default).
inline std::filesystem::path ScratchBase()
{
    std::error_code error;
    return std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error)
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::path();
}

// Reads a fuzzer's input front to back in the small pieces its layout is
// made of; past the end every read gives zeros and empty texts.
class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

    bool AtEnd() const { return At >= Size; }
    std::size_t Left() const { return AtEnd() ? 0 : Size - At; }
    std::uint8_t Byte() { return AtEnd() ? 0 : Data[At++]; }
    // `length` bytes, or what is left.
    std::string Text(std::size_t length)
    {
        const std::size_t taken = length < Left() ? length : Left();
        std::string text(reinterpret_cast<const char*>(Data + At), taken);
        At += taken;
        return text;
    }
    // A text led by its length byte.
    std::string Counted() { return Text(Byte()); }
    // The bytes up to (not including) the next `end`, which is passed over.
    std::string Until(char end)
    {
        std::string text;
        while (!AtEnd()) {
            const char c = static_cast<char>(Data[At++]);
            if (c == end)
                break;
            text += c;
        }
        return text;
    }
    std::string Rest() { return Text(Left()); }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
};

}  // namespace karvo::test
