// Writes a ZOO archive for the demo BBS, since Debian has no program that
// makes one: the 34-byte archive header, then for each file a 51-byte
// directory entry (type 1) and the file's bytes stored uncompressed, then a
// closing entry. Names are stored as given (an 8.3 name); dates are the
// files' modification times in DOS form.
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t ZooTag = 0xFDC4A7DC;
constexpr std::uint32_t HeaderSize = 34;
constexpr std::size_t EntrySize = 51;
constexpr std::size_t NameField = 13;  // the name and its terminating zero

void PutLe16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void PutLe32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The CRC-16 that ZOO stores (polynomial 0xA001, reflected, starting at 0).
std::uint16_t Crc16(const std::string& data)
{
    std::uint16_t crc = 0;
    for (const char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

struct Member {
    std::string Name;
    std::string Data;
    std::uint16_t Date = 0;
    std::uint16_t Time = 0;
};

void PutEntry(std::string& out, std::uint8_t type, std::uint32_t next, std::uint32_t data, const Member& member)
{
    const std::size_t start = out.size();
    PutLe32(out, ZooTag);
    out.push_back(static_cast<char>(type));
    out.push_back(0);  // stored
    PutLe32(out, next);
    PutLe32(out, data);
    PutLe16(out, member.Date);
    PutLe16(out, member.Time);
    PutLe16(out, Crc16(member.Data));
    PutLe32(out, static_cast<std::uint32_t>(member.Data.size()));  // original size
    PutLe32(out, static_cast<std::uint32_t>(member.Data.size()));  // size in the archive
    out.push_back(1);                                              // version needed to extract: 1.0
    out.push_back(0);
    out.push_back(0);  // not deleted
    out.push_back(0);  // file structure
    PutLe32(out, 0);   // no comment
    PutLe16(out, 0);
    out += member.Name;
    out.resize(start + EntrySize, '\0');
}

bool ReadMember(const std::string& path, Member& member)
{
    std::ifstream in(path, std::ios::binary);
    struct stat info {};
    if (!in || ::stat(path.c_str(), &info) != 0)
        return false;
    member.Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::size_t slash = path.find_last_of('/');
    member.Name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::tm local{};
    const std::time_t when = info.st_mtime;
    localtime_r(&when, &local);
    const int year = local.tm_year + 1900 < 1980 ? 0 : local.tm_year + 1900 - 1980;
    member.Date = static_cast<std::uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    member.Time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " ARCHIVE.ZOO FILE...\n";
        return 2;
    }
    std::vector<Member> members;
    for (int i = 2; i < argc; ++i) {
        Member member;
        if (!ReadMember(argv[i], member)) {
            std::cerr << argv[i] << ": cannot read\n";
            return 1;
        }
        if (member.Name.empty() || member.Name.size() >= NameField) {
            std::cerr << argv[i] << ": not an 8.3 name\n";
            return 1;
        }
        members.push_back(member);
    }
    std::string out = "ZOO 2.10 Archive.\x1A";
    out.resize(20, '\0');
    PutLe32(out, ZooTag);
    PutLe32(out, HeaderSize);
    PutLe32(out, static_cast<std::uint32_t>(-static_cast<std::int32_t>(HeaderSize)));
    out.push_back(2);  // version needed to extract the archive: 2.0
    out.push_back(0);
    for (const Member& member : members) {
        const auto entry = static_cast<std::uint32_t>(out.size());
        const auto data = static_cast<std::uint32_t>(entry + EntrySize);
        PutEntry(out, 1, static_cast<std::uint32_t>(data + member.Data.size()), data, member);
        out += member.Data;
    }
    PutEntry(out, 0, 0, 0, Member{});
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out;
    file.close();
    if (!file) {
        std::cerr << argv[1] << ": cannot write\n";
        return 1;
    }
    return 0;
}
