#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace attr {
constexpr std::uint8_t ReadOnly = 0x01, Hidden = 0x02, System = 0x04, VolumeId = 0x08, Directory = 0x10, Archive = 0x20,
                       AnyFile = 0x3F;
}

// One entry found: its attributes, packed DOS date-time, size and the name
// as it is on disk.
struct SearchRec {
    std::uint8_t Attr = 0;
    std::uint32_t Time = 0;
    std::uint64_t Size = 0;
    std::string Name;
    bool operator==(const SearchRec&) const = default;
};

// Find-first/find-next over one directory. A pattern without wildcards looks
// up that one name (ignoring case); one with wildcards takes the directory's
// names when First() is called and yields the matching ones in byte order,
// skipping any that vanish before their turn. Plain files always match
// (read-only too); hidden ones (a name beginning with ".") only with
// attr::Hidden; directories only with attr::Directory; nothing is a system
// file, and other kinds of entries never match. "." and ".." are never found.
// The record of an entry found by `name` with the stat `info`, as a search
// with `mask` yields it; false when the mask excludes it.
bool DescribeFound(const std::string& name, const struct stat& info, std::uint8_t mask, SearchRec& rec);

class FileSearch {
public:
    // False (error 2, 3 or 15) when nothing matches.
    bool First(std::string_view dosPattern, std::uint8_t attrMask);
    // False (error 18 "No more files") after the last match.
    bool Next();
    const SearchRec& Found() const { return Current; }

private:
    bool FindOne(const std::string& hostPath, const std::string& name);
    bool Advance();

    std::string Directory;                // host path, "" for the current one
    std::vector<std::string> Candidates;  // names left to look at, in order
    std::size_t NextCandidate = 0;
    std::uint8_t Mask = 0;
    SearchRec Current;
};

}  // namespace platform
