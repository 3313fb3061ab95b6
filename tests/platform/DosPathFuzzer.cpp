// DOS paths and file names from the fuzzer, with drives C: and D: mapped to
// directories of a scratch tree and every other drive unmapped (E: set to
// an empty value). Beside the drives lie files no drive may reach: the same
// names one level up and in a sibling whose name begins like a drive's.
// For every path on a drive: an unmapped drive fails with "Invalid drive"
// and reaches nothing; a mapped one gives a host path inside the drive's
// directory, is refused only for ".." climbing above it, and neither
// reading, listing, looking up nor erasing through it reaches a file
// outside. A file name holding "/" or "\" (or "." or "..") never reaches
// the disk, though the file it would name is there.
//
// Input: a byte of choices (how drive C:'s directory is written in the
// environment), a byte with the path's length, the path, and the file
// name (the rest).
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteFile.h"
#include "platform/DirectoryNames.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "tests/support/FuzzSupport.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition, std::string_view what)
{
    karvo::test::FuzzCheck(condition, "DOS path fuzzer", what);
}

// What every file outside the drives begins with; nothing inside does.
constexpr std::string_view OutsideMark = "OUTSIDE";
constexpr std::string_view OutsideText = "OUTSIDE of the drives";
constexpr std::size_t OutsideSize = OutsideText.size();
// The name of a file that lies only outside the drives.
constexpr std::string_view OutsideOnlyName = "OUTSIDE.TXT";

// The scratch tree, made once for the run: drives c and d, the files
// outside them, and an empty current directory (relative paths are
// relative to it, as on DOS, and are not confined).
struct Tree {
    karvo::test::TempDir Root{"karvo-dospath-fuzz-", karvo::test::ScratchBase()};
    fs::path C = Root.Path() / "c";
    fs::path D = Root.Path() / "d";
    // Files inside the drives, with their contents, put back after an erase.
    std::vector<std::pair<fs::path, std::string>> Inside = {
        {C / "FILES" / "UTILS" / "README.TXT", "inside"},   {C / "FILES" / "UTILS" / "sub" / "INNER.TXT", "inside"},
        {C / "FILES" / "games" / "spacewar.exe", "inside"}, {C / "pb" / "FILECFG.PRO", "inside"},
        {D / "UPLOAD" / "welcome.txt", "inside"},
    };
    std::vector<fs::path> Outside = {
        Root.Path() / OutsideOnlyName,
        Root.Path() / "c2" / OutsideOnlyName,
        Root.Path() / "c2" / "FILES" / "UTILS" / "README.TXT",
        Root.Path() / "FILES" / "UTILS" / "README.TXT",
        Root.Path() / "UPLOAD" / "welcome.txt",
    };
    std::optional<karvo::test::CurrentDirectoryScope> InCurrent;

    Tree()
    {
        for (const auto& [path, text] : Inside)
            Root.Write(fs::relative(path, Root.Path()).string(), text);
        for (const fs::path& path : Outside)
            Root.Write(fs::relative(path, Root.Path()).string(), OutsideText);
        InCurrent.emplace(Root.MakeDirectory("cwd"));
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            ::unsetenv((std::string("KARVO_DRIVE_") + letter).c_str());
        ::setenv("KARVO_DRIVE_D", D.c_str(), 1);
        ::setenv("KARVO_DRIVE_E", "", 1);
    }

    // The ways a sysop may write drive C:'s directory.
    std::string CSpelling(std::uint8_t choice) const
    {
        switch (choice % 5) {
            case 0: return C.string();
            case 1: return C.string() + "/";
            case 2: return C.string() + "///";
            case 3: return "../c";  // relative to the current directory
            default: return "./../c/";
        }
    }
};

Tree& Scratch()
{
    static Tree tree;
    return tree;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The drive a path names (upper case), or 0 for a path without one.
char DriveOf(std::string_view path)
{
    if (path.size() < 2 || path[1] != ':' || !IsAsciiLetter(path[0]))
        return 0;
    return static_cast<char>(path[0] & ~0x20);
}

// Whether ".." components, taken in order, would at some point stand above
// the directory the path starts in ("\" and "/" both separate).
bool ClimbsAbove(std::string_view path)
{
    int depth = 0;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0)
                return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

bool IsWithin(const fs::path& path, const fs::path& root)
{
    const fs::path normal = fs::absolute(path).lexically_normal();
    const fs::path top = fs::absolute(root).lexically_normal();
    auto p = normal.begin();
    for (auto r = top.begin(); r != top.end(); ++r, ++p) {
        if (r->empty())
            continue;  // the empty last part of a root written with a trailing "/"
        if (p == normal.end() || *p != *r)
            return false;
    }
    return true;
}

// The mapping of a path on drive C: or D:, checked against the rules.
void CheckMapped(std::string_view path, const fs::path& root, std::uint16_t error,
                 const std::optional<std::string>& mapped, std::string_view service)
{
    const bool climbs = ClimbsAbove(path.substr(2));
    if (!mapped) {
        Check(climbs, std::string(service) + " refused a path that stays on its drive");
        Check(error == platform::dosError::PathNotFound, std::string(service) + " refused a path without error 3");
        return;
    }
    Check(!climbs, std::string(service) + " mapped a path that climbs above its drive");
    Check(IsWithin(*mapped, root), std::string(service) + " gave a host path outside the drive's directory");
}

// Nothing read, listed or looked up through the path lies outside its drive.
void CheckReach(std::string_view path, std::string_view name, bool unmapped)
{
    if (std::optional<platform::ByteFile> file = platform::ByteFile::Open(path, platform::ByteFile::Mode::Read)) {
        Check(!unmapped, "a file opened on an unmapped drive");
        std::string head(OutsideMark.size(), '\0');
        head.resize(file->Read(head.data(), head.size()));
        Check(head != OutsideMark, "a file outside the drives was read");
    }
    Check(!unmapped || platform::StatusOf(path).Kind == platform::FileKind::Missing,
          "a path on an unmapped drive names something");
    Check(!unmapped || !platform::DirectoryProblem(path).empty(), "a directory on an unmapped drive can be listed");
    bool listedOutside = false;
    const std::optional<std::string> listed =
        platform::ReadDirectoryNames(path, [&](std::string_view entry, platform::NameKind, std::uint32_t) {
            listedOutside = listedOutside || entry == OutsideOnlyName || entry == "c2";
        });
    Check(!unmapped || !listed, "a directory on an unmapped drive was read");
    Check(!listedOutside, "a directory outside the drives was listed");
    // The path as an area's file directory, the name as a list line's, as
    // a window looks one up and as a scan describes one it read.
    if (const std::optional<std::string> directory = platform::HostDirectoryFor(path)) {
        Check(!unmapped, "a directory on an unmapped drive was mapped");
        const std::optional<platform::SearchRec> described = platform::DescribePlainFile(*directory, name);
        Check(!described || platform::IsPlainFileName(name), "a name that is no plain name was described");
        Check(!described || described->Size != OutsideSize, "a file outside the drives was described");
        Check(!described || described->Name.find('\0') == std::string::npos,
              "a file was described under a name holding a NUL");
    }
    const std::optional<platform::SearchRec> found = platform::LookUpPlainFile(path, name);
    Check(!found || platform::IsPlainFileName(name), "a name that is no plain name was looked up");
    Check(!found || !unmapped, "a file found on an unmapped drive");
    if (found) {
        Check(found->Size != OutsideSize, "a file outside the drives was looked up");
        // No file on disk has a NUL in its name: one that does was found
        // under a name cut short.
        Check(found->Name.find('\0') == std::string::npos, "a file was found under a name holding a NUL");
    }
}

// Erasing through the path: only a file inside a drive may go, never on
// an unmapped one; what went comes back for the next input.
void CheckErase(Tree& tree, std::string_view path, bool unmapped)
{
    const bool erased = platform::EraseFile(path);
    Check(!erased || !unmapped, "a file erased on an unmapped drive");
    for (const fs::path& outside : tree.Outside)
        Check(fs::exists(outside), "a file outside the drives was erased");
    for (const auto& [file, text] : tree.Inside) {
        if (!fs::exists(file)) {
            Check(erased, "a file inside a drive went without an erase");
            tree.Root.Write(fs::relative(file, tree.Root.Path()).string(), text);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Tree& tree = Scratch();
    karvo::test::InputBytes input(data, size);
    const std::uint8_t choices = input.Byte();
    const std::string path = input.Counted();
    const std::string name = input.Rest();
    ::setenv("KARVO_DRIVE_C", tree.CSpelling(choices).c_str(), 1);

    const char drive = DriveOf(path);
    const bool mapped = drive == 'C' || drive == 'D';
    const bool unmapped = drive != 0 && !mapped;
    const fs::path root = drive == 'C' ? fs::path(tree.CSpelling(choices)) : tree.D;

    platform::SetLastDosError(platform::dosError::None);
    const std::optional<std::string> host = platform::MapDosPath(path);
    const std::uint16_t mapError = platform::LastExtendedError().Code;
    platform::SetLastDosError(platform::dosError::None);
    const std::optional<std::string> resolved = platform::ToHostPath(path);
    const std::uint16_t resolveError = platform::LastExtendedError().Code;
    if (path.find('\0') != std::string::npos) {
        // A NUL would cut the path short at the system call.
        Check(!host && !resolved && mapError == platform::dosError::PathNotFound &&
                  resolveError == platform::dosError::PathNotFound,
              "a path holding a NUL was mapped, or not as error 3");
    } else if (unmapped) {
        Check(!host && mapError == platform::dosError::InvalidDrive, "an unmapped drive mapped, or not as error 15");
        Check(!resolved && resolveError == platform::dosError::InvalidDrive, "an unmapped drive resolved");
    } else if (mapped) {
        CheckMapped(path, root, mapError, host, "MapDosPath");
        CheckMapped(path, root, resolveError, resolved, "ToHostPath");
        // The tree holds no links: what the resolved path names on disk lies
        // inside the drive too.
        if (resolved) {
            std::error_code ignored;
            const fs::path real = fs::weakly_canonical(*resolved, ignored);
            Check(real.empty() || IsWithin(real, fs::weakly_canonical(root, ignored)),
                  "a resolved path leads outside the drive on disk");
        }
    } else {
        std::string expected = path;
        std::replace(expected.begin(), expected.end(), '\\', '/');
        Check(host == expected, "a path without a drive was not only given \"/\" for \"\\\"");
    }
    if (drive != 0) {
        CheckReach(path, name, unmapped);
        CheckErase(tree, path, unmapped);
    } else {
        // Relative to the current directory: only the name is confined.
        Check(platform::IsPlainFileName(name) || !platform::LookUpPlainFile(path, name),
              "a name that is no plain name was looked up");
    }
    return 0;
}
