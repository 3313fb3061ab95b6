#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace archivetest {

using Bytes = std::vector<std::uint8_t>;

void WriteFile(const std::string& path, std::string_view content);
void WriteFile(const std::string& path, const Bytes& content);
std::string ReadFile(const std::string& path);
// Sets the modification time to a local date-time.
void SetLocalTime(const std::string& path, int year, int month, int day, int hour, int minute, int second);

// The path of an archive of the repository's fixtures
// (tests/fixtures/archives: the RAR and CAB archives no Debian tool writes).
std::string FixturePath(std::string_view name);

// True when `program` is found on PATH.
bool HasTool(std::string_view program);
// Runs `command` with /bin/sh -c, standard input from /dev/null; the exit
// status, with standard output and error in `output`.
int RunShell(const std::string& command, std::string* output = nullptr);

// Little-endian writers for building headers.
void PutLe16(Bytes& out, std::uint16_t value);
void PutLe32(Bytes& out, std::uint32_t value);
void PutText(Bytes& out, std::string_view text);
void PutLe32At(Bytes& out, std::size_t offset, std::uint32_t value);

// The CRC-16 that ZOO, ARC and LZH store (polynomial 0xA001, reflected).
std::uint16_t Crc16(std::string_view data);

struct ZooMember {
    std::string Name;  // 8.3 name, stored in the 13-byte field
    std::string Data;
    std::uint16_t Date = 0;
    std::uint16_t Time = 0;
};

// A ZOO archive as the published layout describes it: the 34-byte archive
// header, then per member a 51-byte type-1 directory entry followed by its
// data stored uncompressed, and a closing entry of type 0.
Bytes MakeZooArchive(const std::vector<ZooMember>& members);

}  // namespace archivetest
