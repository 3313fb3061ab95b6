#pragma once

#include "lists/DirectoryEntry.h"
#include "platform/DirectoryNames.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

// The plain files of an area's file directory (a DOS path ending in a
// backslash), in byte order of their names; none when it cannot be read.
// It stats every file: the list operations read names only (FileSource).
std::vector<DirectoryEntry> ScanDirectory(std::string_view fileDirectory);

// Told how many names of a directory were read so far; false stops the
// operation that reads them.
using ScanProgress = std::function<bool(std::size_t found)>;

// The plain file `name` of an area's file directory, looked up as a path
// is (the name as written, then a case variant): the cost of one name, not
// of the directory. Nullopt when it is not there or is no plain file name.
std::optional<DirectoryEntry> LookUpFile(std::string_view fileDirectory, std::string_view name);

// Where the list operations take the files of an area from: one read of a
// directory's names, and a stat only for the files an operation needs the
// date and size of.
class FileSource {
public:
    virtual ~FileSource() = default;
    // Hands on once each name that may be a plain file; `certain` says that
    // it is one without a stat, `hash` is its NameTable::HashOf. False when
    // the files cannot be read.
    using NameVisit = std::function<void(std::string_view name, bool certain, std::uint32_t hash)>;
    bool ReadNames(const NameVisit& visit) { return ReadNamesBeside({}, visit, {}); }
    // The same with `prepare` run before the first name is handed on: both
    // may run on another thread while this one reads the names (the call
    // returns once they are done), so that preparing for the names and
    // looking at them take place during the read. `progress`, when given,
    // is told on this thread how many names were read so far; false stops
    // the read, which then fails.
    virtual bool ReadNamesBeside(const std::function<void()>& prepare, const NameVisit& visit,
                                 const ScanProgress& progress) = 0;
    // The plain file of a name ReadNames handed on, or nullopt when it is no
    // (longer a) plain file.
    virtual std::optional<DirectoryEntry> Describe(std::string_view name) = 0;
};

// How a directory's names are read: for the editor, which keeps them in
// the directory cache for the look-ups of paths that follow (a save among
// 100,000 files) and works on them beside the read, so that the sysop
// waits less; or for a check that reads each area once, which keeps
// nothing and does all on one thread, so that no processor time goes to
// handing the names over.
enum class ReadFor { Editor, Check };

// The files of a directory on disk. A file is described by a stat relative
// to the directory read.
class DirectoryFiles : public FileSource {
public:
    explicit DirectoryFiles(std::string_view fileDirectory, ReadFor purpose = ReadFor::Editor)
        : DosDirectory(fileDirectory), Purpose(purpose)
    {
    }
    bool ReadNamesBeside(const std::function<void()>& prepare, const NameVisit& visit,
                         const ScanProgress& progress) override;
    std::optional<DirectoryEntry> Describe(std::string_view name) override;

private:
    std::string DosDirectory;
    ReadFor Purpose;
    std::optional<std::string> HostDirectory;
    std::optional<platform::PlainFileDescriber> Describer;  // made at the first Describe
};

// Files known already, in the order given (each one a plain file).
class GivenFiles : public FileSource {
public:
    explicit GivenFiles(std::vector<DirectoryEntry> files) : Files(std::move(files)) {}
    bool ReadNamesBeside(const std::function<void()>& prepare, const NameVisit& visit,
                         const ScanProgress& progress) override;
    std::optional<DirectoryEntry> Describe(std::string_view name) override;

private:
    std::vector<DirectoryEntry> Files;
};

// A set of distinct names, equal when they differ in ASCII case only,
// looked up without building an upper-case copy of the name asked for: the
// list operations look up every name of a directory in it.
class NameTable {
public:
    static constexpr std::uint32_t None = static_cast<std::uint32_t>(-1);

    explicit NameTable(std::size_t expected = 0);
    // The number of the name (its first insertion), new or already there.
    std::uint32_t Insert(std::string_view name);
    std::uint32_t Find(std::string_view name) const;
    std::size_t Size() const { return Used; }

    // The same with the name's hash (HashOf) at hand. A caller with many
    // names fetches the slot of each of a batch first (Prefetch), so that
    // the slots of a large table are read from memory together rather than
    // one after the other.
    static std::uint32_t HashOf(std::string_view name);
    void Prefetch(std::uint32_t hash) const { __builtin_prefetch(&Slots[hash & (Slots.size() - 1)]); }
    std::uint32_t Insert(std::string_view name, std::uint32_t hash);
    std::uint32_t Find(std::string_view name, std::uint32_t hash) const;

private:
    // A short name (most are 8.3 names) lies in its slot, so that a lookup
    // touches one place in memory; a longer one lies in the block.
    // Slots of 32 bytes, aligned, so that none straddles two cache lines.
    static constexpr std::size_t InlineLength = 18;
    struct alignas(32) Slot {
        std::uint32_t Hash = 0;
        std::uint32_t Number = None;
        std::uint32_t Start = 0;
        std::uint16_t Length = 0;
        char Inline[InlineLength] = {};
    };
    static_assert(sizeof(Slot) == 32);
    std::string_view NameIn(const Slot& slot) const
    {
        return slot.Length <= InlineLength ? std::string_view(slot.Inline, slot.Length)
                                           : std::string_view(Names).substr(slot.Start, slot.Length);
    }
    std::size_t SlotOf(std::string_view name, std::uint32_t hash) const;
    void Grow();

    std::vector<Slot> Slots;
    std::string Names;  // the names longer than InlineLength, one after the other
    std::size_t Used = 0;
};

}  // namespace lists
