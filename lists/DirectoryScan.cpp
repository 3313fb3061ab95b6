#include "lists/DirectoryScan.h"

#include "platform/DosPath.h"
#include "platform/FileSearch.h"

#include <utility>

namespace filelist {

std::vector<DirectoryEntry> ScanDirectory(std::string_view fileDirectory)
{
    return *ScanDirectory(fileDirectory, {});
}

std::optional<std::vector<DirectoryEntry>> ScanDirectory(std::string_view fileDirectory, const ScanProgress& progress)
{
    std::vector<DirectoryEntry> files;
    platform::FileSearch search;
    const std::string pattern = std::string(fileDirectory) + "*.*";
    if (!search.First(pattern, platform::attr::Archive))
        return files;
    do {
        const platform::SearchRec& found = search.Found();
        files.push_back({found.Name, found.Time, found.Size});
        if (progress && !progress(files.size()))
            return std::nullopt;
    } while (search.Next());
    return files;
}

DirectoryIndex::DirectoryIndex(std::vector<DirectoryEntry> files) : files_(std::move(files))
{
    for (std::size_t i = 0; i < files_.size(); ++i) {
        exact_.try_emplace(files_[i].Name, i);
        upper_.try_emplace(platform::UpperCaseAscii(files_[i].Name), i);
    }
}

const DirectoryEntry* DirectoryIndex::Find(std::string_view name) const
{
    if (!platform::IsPlainFileName(name))
        return nullptr;
    auto found = exact_.find(std::string(name));
    if (found == exact_.end()) {
        found = upper_.find(platform::UpperCaseAscii(name));
        if (found == upper_.end())
            return nullptr;
    }
    return &files_[found->second];
}

}  // namespace filelist
