#include "platform/FileSearch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/DosPath.h"
#include "platform/DosPattern.h"
#include "platform/DosTime.h"
#include "platform/ExtendedError.h"
#include "platform/HostPathResolver.h"
#include "platform/ScopedDirectory.h"

namespace platform {

namespace {

// Splits a mapped pattern into its directory and its last component.
void SplitPattern(const std::string& hostPattern, std::string& directory, std::string& name)
{
    const std::size_t slash = hostPattern.rfind('/');
    if (slash == std::string::npos) {
        directory.clear();
        name = hostPattern;
        return;
    }
    directory = hostPattern.substr(0, slash + 1);
    name = hostPattern.substr(slash + 1);
}

}  // namespace

bool DescribeFound(const std::string& name, const struct stat& info, std::uint8_t mask, SearchRec& rec)
{
    const bool hidden = !name.empty() && name.front() == '.';
    if (hidden && (mask & attr::Hidden) == 0)
        return false;
    std::uint8_t attributes = hidden ? attr::Hidden : 0;
    if (S_ISDIR(info.st_mode)) {
        if ((mask & attr::Directory) == 0)
            return false;
        attributes |= attr::Directory;
    } else if (S_ISREG(info.st_mode)) {
        attributes |= attr::Archive;
    } else {
        return false;
    }
    if ((info.st_mode & S_IWUSR) == 0)
        attributes |= attr::ReadOnly;
    rec.Attr = attributes;
    rec.Time = PackedTimeOf(info.st_mtime);
    rec.Size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    rec.Name = name;
    return true;
}

bool FileSearch::First(std::string_view dosPattern, std::uint8_t attrMask)
{
    Directory.clear();
    Candidates.clear();
    NextCandidate = 0;
    Mask = attrMask;
    Current = {};

    const std::optional<std::string> mapped = MapDosPath(dosPattern);
    if (!mapped)
        return false;
    std::string namePattern;
    SplitPattern(*mapped, Directory, namePattern);

    if (!HasWildcards(namePattern))
        return FindOne(*mapped, namePattern);
    if (!Directory.empty())
        Directory = ResolveHostPath(Directory).Path;
    ScopedDirectory dir(Directory.empty() ? "." : Directory);
    if (!dir.IsOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            SetLastDosError(dosError::PathNotFound);
        else
            SetLastErrorFromErrno(errno);
        return false;
    }
    while (const struct dirent* entry = dir.Next()) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && MatchesDosPattern(namePattern, name))
            Candidates.emplace_back(name);
    }
    std::sort(Candidates.begin(), Candidates.end());
    if (!Advance()) {
        SetLastDosError(dosError::FileNotFound);
        return false;
    }
    return true;
}

bool FileSearch::FindOne(const std::string& hostPath, const std::string& name)
{
    if (!IsPlainFileName(name)) {
        SetLastDosError(dosError::FileNotFound);
        return false;
    }
    // One lookup of the whole path: a single stat when the name exists as written.
    const ResolvedPath target = ResolveHostPath(hostPath);
    if (!target.Exists) {
        SetLastErrorForPath(ENOENT, target.Path);
        return false;
    }
    if (!DescribeFound(HostNameOf(target.Path), target.Stat, Mask, Current)) {
        SetLastDosError(dosError::FileNotFound);
        return false;
    }
    return true;
}

bool FileSearch::Next()
{
    if (!Advance()) {
        SetLastDosError(dosError::NoMoreFiles);
        return false;
    }
    return true;
}

bool FileSearch::Advance()
{
    while (NextCandidate < Candidates.size()) {
        const std::string& name = Candidates[NextCandidate++];
        struct stat info = {};
        // An entry removed since the scan is simply not there any more.
        if (::stat(JoinHostPath(Directory, name).c_str(), &info) != 0)
            continue;
        if (DescribeFound(name, info, Mask, Current))
            return true;
    }
    Current = {};
    return false;
}

}  // namespace platform
