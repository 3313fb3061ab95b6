#include "lists/DuplicateFiles.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "lists/ListCheck.h"
#include "lists/ListFormat.h"
#include "platform/AsciiText.h"
#include "platform/ContentDigest.h"
#include "platform/Files.h"

namespace lists {

namespace {

bool PlaceBefore(const FilePlace& a, const FilePlace& b)
{
    return std::tie(a.Area, a.Name, a.Line) < std::tie(b.Area, b.Name, b.Line);
}

DuplicateGroup MakeGroup(DuplicateKind kind, std::vector<FilePlace> places)
{
    std::sort(places.begin(), places.end(), PlaceBefore);
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return {kind, std::move(places)};
}

void SortGroups(std::vector<DuplicateGroup>& groups)
{
    std::sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return PlaceBefore(a.Places.front(), b.Places.front());
    });
}

using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;  // device and inode

// The groups among files of one size. Two places hold copies when they are
// two files of one digest, or two names of one file; one directory entry
// seen through two areas is neither.
void GroupOneSize(const std::vector<const DiskFile*>& files, const ContentDigester& digest,
                  std::vector<DuplicateGroup>& groups)
{
    std::map<FileIdentity, std::vector<const DiskFile*>> identities;
    for (const DiskFile* file : files)
        identities[{file->Device, file->Inode}].push_back(file);
    // A single file needs no read: only its names can be copies.
    const bool severalFiles = identities.size() > 1;
    struct Contents {
        std::vector<FilePlace> Places;
        std::set<std::pair<FileIdentity, std::string>> Copies;  // the file and the name, without regard to case
    };
    std::map<std::string, Contents> byDigest;
    std::size_t unreadable = 0;
    for (const auto& [identity, seen] : identities) {
        std::optional<std::string> sum = severalFiles ? digest(*seen.front()) : std::string();
        // A file that cannot be read is compared with nothing but its own names.
        if (!sum)
            sum = std::string(1, '\0') + std::to_string(unreadable++);
        Contents& contents = byDigest[*sum];
        for (const DiskFile* file : seen) {
            contents.Places.push_back(file->Place);
            contents.Copies.emplace(identity, platform::UpperCaseAscii(file->Place.Name));
        }
    }
    for (auto& [sum, contents] : byDigest) {
        if (contents.Copies.size() >= 2)
            groups.push_back(MakeGroup(DuplicateKind::SameContents, std::move(contents.Places)));
    }
}

std::string DigestText(const DiskFile& file, std::string_view directory)
{
    const std::optional<platform::Sha256::Digest> sum =
        platform::DigestOfFile(std::string(directory) + file.Place.Name);
    return sum ? std::string(sum->begin(), sum->end()) : std::string();
}

// The entries of a list: one place per FileEntry line.
void AddListed(const LineStore& store, std::size_t area, std::vector<FilePlace>& listed,
               std::map<std::pair<std::size_t, std::string>, std::size_t>& lineOfName)
{
    for (std::size_t line = 0; line < store.Count(); ++line) {
        if (store.Kind(line) != LineKind::FileEntry)
            continue;
        const std::string_view name = RowName(store.Text(line));
        if (name.empty())
            continue;
        listed.push_back({area, std::string(name), line});
        lineOfName.emplace(std::make_pair(area, platform::UpperCaseAscii(name)), line);
    }
}

}  // namespace

std::vector<DuplicateGroup> GroupSameNames(std::vector<FilePlace> listed)
{
    std::map<std::string, std::vector<FilePlace>> byName;
    for (FilePlace& place : listed)
        byName[platform::UpperCaseAscii(place.Name)].push_back(std::move(place));
    std::vector<DuplicateGroup> groups;
    for (auto& [name, places] : byName) {
        if (places.size() >= 2)
            groups.push_back(MakeGroup(DuplicateKind::SameName, std::move(places)));
    }
    SortGroups(groups);
    return groups;
}

std::vector<DuplicateGroup> GroupSameContents(const std::vector<DiskFile>& files, const ContentDigester& digest,
                                              std::optional<std::size_t> onlyArea)
{
    std::map<std::uint64_t, std::vector<const DiskFile*>> bySize;
    for (const DiskFile& file : files) {
        if (file.Size > 0)
            bySize[file.Size].push_back(&file);
    }
    std::vector<DuplicateGroup> groups;
    for (const auto& [size, sized] : bySize) {
        if (sized.size() < 2)
            continue;
        if (onlyArea && std::none_of(sized.begin(), sized.end(),
                                     [&](const DiskFile* file) { return file->Place.Area == *onlyArea; }))
            continue;
        GroupOneSize(sized, digest, groups);
    }
    if (onlyArea) {
        std::erase_if(groups, [&](const DuplicateGroup& group) {
            return std::none_of(group.Places.begin(), group.Places.end(),
                                [&](const FilePlace& place) { return place.Area == *onlyArea; });
        });
    }
    SortGroups(groups);
    return groups;
}

DuplicateSearch FindDuplicates(const std::vector<DuplicateArea>& areas, std::optional<std::size_t> onlyArea,
                               const DuplicateProgress& progress)
{
    DuplicateSearch search;
    std::vector<FilePlace> listed;
    std::vector<DiskFile> onDisk;
    std::map<std::pair<std::size_t, std::string>, std::size_t> lineOfName;
    for (std::size_t area = 0; area < areas.size(); ++area) {
        if (progress && !progress(area, areas.size())) {
            search.Cancelled = true;
            return search;
        }
        const DuplicateArea& source = areas[area];
        std::vector<std::string> names;
        if (source.Store != nullptr) {
            AddListed(*source.Store, area, listed, lineOfName);
            std::optional<std::vector<std::string>> found = AreaFileNames(source.FileDirectory, source.ListPath);
            if (!found) {
                const std::string problem = platform::DirectoryProblem(source.FileDirectory);
                search.Errors.push_back({area, "the file directory " + source.FileDirectory + " cannot be read" +
                                                   (problem.empty() ? "" : ": " + problem)});
                continue;
            }
            names = std::move(*found);
        } else {
            AreaScan scan = ScanArea(source.ListPath, source.FileDirectory, ScanNames::Keep);
            if (scan.Failed()) {
                search.Errors.push_back({area, std::move(scan.Error)});
                continue;
            }
            AddListed(scan.Store, area, listed, lineOfName);
            names = std::move(scan.Files);
        }
        for (std::string& name : names) {
            const std::optional<platform::FileStamp> stamp = platform::StampOf(source.FileDirectory + name);
            if (!stamp)
                continue;  // gone since its name was read
            const auto line = lineOfName.find(std::make_pair(area, platform::UpperCaseAscii(name)));
            onDisk.push_back({{area, std::move(name), line == lineOfName.end() ? FilePlace::NoLine : line->second},
                              stamp->Size,
                              static_cast<std::uint64_t>(stamp->Device),
                              static_cast<std::uint64_t>(stamp->Inode)});
        }
    }
    // Entries of a file that is on disk in none of their areas are what the
    // check reports as missing; a separator line listed twice is no file.
    std::set<std::pair<std::size_t, std::string>> present;
    for (const DiskFile& file : onDisk)
        present.emplace(file.Place.Area, platform::UpperCaseAscii(file.Place.Name));
    search.Groups = GroupSameNames(std::move(listed));
    std::erase_if(search.Groups, [&](const DuplicateGroup& group) {
        const bool onDiskSomewhere = std::any_of(group.Places.begin(), group.Places.end(), [&](const FilePlace& place) {
            return present.count({place.Area, platform::UpperCaseAscii(place.Name)}) > 0;
        });
        const bool ofArea = !onlyArea || std::any_of(group.Places.begin(), group.Places.end(),
                                                     [&](const FilePlace& place) { return place.Area == *onlyArea; });
        return !onDiskSomewhere || !ofArea;
    });
    const ContentDigester digest = [&](const DiskFile& file) -> std::optional<std::string> {
        std::string sum = DigestText(file, areas[file.Place.Area].FileDirectory);
        if (sum.empty())
            return std::nullopt;
        return sum;
    };
    std::vector<DuplicateGroup> contents = GroupSameContents(onDisk, digest, onlyArea);
    search.Groups.insert(search.Groups.end(), std::make_move_iterator(contents.begin()),
                         std::make_move_iterator(contents.end()));
    return search;
}

}  // namespace lists
