#include "tests/archive/TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace archivetest {

void WriteFile(const std::string& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // A failed open also ends here, since the write on an unopened stream fails too.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const Bytes& content)
{
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

// A file that cannot be opened gives an empty string, just like an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FixturePath(std::string_view name)
{
    return std::string(KARVO_SOURCE_DIR) + "/tests/fixtures/archives/" + std::string(name);
}

void SetLocalTime(const std::string& path, int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const auto fileTime =
        std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when));
    std::filesystem::last_write_time(path, fileTime);
}

bool HasTool(std::string_view program)
{
    return RunShell("command -v " + std::string(program) + " >/dev/null 2>&1") == 0;
}

int RunShell(const std::string& command, std::string* output)
{
    // The redirections hold for the whole command line: a tool that asks a question meets end of
    // file instead of waiting, and error messages land in the captured output.
    const std::string full = "exec </dev/null 2>&1; " + command;
    FILE* pipe = ::popen(full.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> block{};
    std::string text;
    std::size_t got;
    // Read to the end before pclose, or a command with much output could fail on the closed pipe.
    while ((got = std::fread(block.data(), 1, block.size(), pipe)) > 0)
        text.append(block.data(), got);
    const int status = ::pclose(pipe);
    if (output)
        *output = text;
    // A command ended by a signal has no exit code and gives -1, as does a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PutLe16(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLe32(Bytes& out, std::uint32_t value)
{
    PutLe16(out, static_cast<std::uint16_t>(value));
    PutLe16(out, static_cast<std::uint16_t>(value >> 16));
}

void PutText(Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Overwrites four bytes already in the buffer; at() throws rather than growing it.
void PutLe32At(Bytes& out, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.at(offset + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint16_t Crc16(std::string_view data)
{
    std::uint16_t crc = 0;
    for (const char c : data) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the high half of the
        // CRC.
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

namespace {

constexpr std::uint32_t ZooTag = 0xFDC4A7DC;
constexpr std::size_t ZooHeaderSize = 34;
// The fields before the name take 38 bytes, which leaves 13 for a name of up to twelve characters
// and its zero.
constexpr std::size_t ZooEntrySize = 51;

void PutZooEntry(Bytes& out, std::uint8_t type, std::uint32_t next, std::uint32_t dataOffset, const ZooMember& member)
{
    const std::size_t start = out.size();
    PutLe32(out, ZooTag);
    out.push_back(type);
    out.push_back(0);  // stored, no compression
    PutLe32(out, next);
    PutLe32(out, dataOffset);
    PutLe16(out, member.Date);
    PutLe16(out, member.Time);
    PutLe16(out, Crc16(member.Data));
    PutLe32(out, static_cast<std::uint32_t>(member.Data.size()));  // original size
    PutLe32(out, static_cast<std::uint32_t>(member.Data.size()));  // size now
    out.push_back(1);                                              // version needed: 1.0
    out.push_back(0);
    out.push_back(0);  // not deleted
    out.push_back(0);  // file structure
    PutLe32(out, 0);   // no comment
    PutLe16(out, 0);
    std::string name = member.Name.substr(0, 12);
    PutText(out, name);
    out.resize(start + ZooEntrySize, 0);
}

}  // namespace

Bytes MakeZooArchive(const std::vector<ZooMember>& members)
{
    Bytes out;
    PutText(out, "ZOO 2.10 Archive.\x1a");
    out.resize(20, 0);
    PutLe32(out, ZooTag);
    PutLe32(out, ZooHeaderSize);
    // The negated header size lets a reader check the header: 34 and 0xFFFFFFDE add up to 0 in 32
    // bits.
    PutLe32(out, static_cast<std::uint32_t>(-static_cast<std::int32_t>(ZooHeaderSize)));
    out.push_back(2);
    out.push_back(0);
    // Each entry is followed by its data and points to the entry after that. With 26 bytes of data
    // the first entry lies at 34, its data at 34 + 51 = 85 and the next entry at 111.
    for (const ZooMember& member : members) {
        const std::uint32_t entry = static_cast<std::uint32_t>(out.size());
        const std::uint32_t data = entry + static_cast<std::uint32_t>(ZooEntrySize);
        const std::uint32_t next = data + static_cast<std::uint32_t>(member.Data.size());
        PutZooEntry(out, 1, next, data, member);
        PutText(out, member.Data);
    }
    // An entry whose next offset is 0 ends the chain; without it the last member would point past
    // the end of the file.
    PutZooEntry(out, 0, 0, 0, ZooMember{});
    return out;
}

}  // namespace archivetest
