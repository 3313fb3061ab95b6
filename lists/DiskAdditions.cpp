#include "lists/DiskAdditions.h"

#include "lists/ListFormat.h"
#include "platform/AsciiText.h"

#include <string_view>
#include <unordered_set>

namespace lists {

namespace {

// The lines compared: all but the closing empty line the reader ends a
// list with (a list whose last line is empty keeps just that one).
std::size_t ComparedEnd(const LineStore& store)
{
    const std::size_t count = store.Count();
    if (count > 0 && store.Kind(count - 1) == LineKind::Comment && store.Text(count - 1).empty())
        return count - 1;
    return count;
}

// One past the last line of the block that starts at `first`.
std::size_t BlockEnd(const LineStore& store, std::size_t first, std::size_t end)
{
    std::size_t next = first + 1;
    while (next < end && store.Kind(next) == LineKind::Continuation)
        ++next;
    return next;
}

// FNV-1a over the written lines of a block, each with its kind, so that the
// date and size a row shows of its file never count, only what is on disk.
class BlockHasher {
public:
    void Add(std::string_view written, LineKind kind)
    {
        for (const char c : written)
            AddByte(static_cast<unsigned char>(c));
        // A line end never stands inside a line: it separates them.
        AddByte('\n');
        AddByte(static_cast<unsigned char>(kind));
    }
    std::uint64_t Value() const { return Hash; }

private:
    void AddByte(unsigned char byte)
    {
        Hash ^= byte;
        Hash *= 0x100000001b3ULL;
    }
    std::uint64_t Hash = 0xcbf29ce484222325ULL;
};

std::uint64_t BlockHash(const LineStore& store, std::size_t first, std::size_t end)
{
    BlockHasher hasher;
    for (std::size_t i = first; i < end; ++i)
        hasher.Add(WrittenLine(store.Text(i), store.Kind(i)), store.Kind(i));
    return hasher.Value();
}

// A line as the list reader gives it back once written. The reader decides
// the kind of every line but the comments the sysop inserts, which it may
// read otherwise: one led by blanks below an entry continues the entry
// (and is then written with a "+").
ListRow ReadBack(const LineStore& store, std::size_t line, ReaderState& state)
{
    const LineKind kind = store.Kind(line);
    std::string written = WrittenLine(store.Text(line), kind);
    if (kind == LineKind::FileEntry)
        state = ReaderState::InsideEntry;
    if (kind != LineKind::Comment)
        return {std::move(written), kind};
    const ListRow read = BuildListRow(written, state, [](std::string_view) { return nullptr; });
    return {WrittenLine(read.Text, read.Kind), read.Kind};
}

std::unordered_set<std::string> ListedNames(const LineStore& store)
{
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < store.Count(); ++i)
        if (store.Kind(i) == LineKind::FileEntry)
            names.insert(platform::UpperCaseAscii(RowName(store.Text(i))));
    return names;
}

}  // namespace

ListBase ListBase::Of(const LineStore& store)
{
    // The blocks of the list as it reads back from disk, where the disk's
    // list is compared with them.
    ListBase base;
    const std::size_t end = ComparedEnd(store);
    ReaderState state = ReaderState::OutsideEntry;
    BlockHasher block;
    for (std::size_t i = 0; i < end; ++i) {
        const ListRow row = ReadBack(store, i, state);
        if (i > 0 && row.Kind != LineKind::Continuation) {
            base.Blocks.push_back(block.Value());
            block = BlockHasher();
        }
        block.Add(row.Text, row.Kind);
    }
    if (end > 0)
        base.Blocks.push_back(block.Value());
    return base;
}

DiskAdditions FindDiskAdditions(const ListBase& base, const LineStore& disk)
{
    // Matching each block of the base with the first equal block of the
    // disk is never wrong: were a later equal block its match, the earlier
    // one would be an addition of the same lines, and either way the same
    // lines are added.
    DiskAdditions found;
    std::size_t matched = 0;
    const std::size_t end = ComparedEnd(disk);
    for (std::size_t first = 0; first < end;) {
        const std::size_t next = BlockEnd(disk, first, end);
        if (matched < base.Blocks.size() && BlockHash(disk, first, next) == base.Blocks[matched]) {
            ++matched;
        } else if (disk.Kind(first) == LineKind::FileEntry) {
            DiskAdditions::Entry entry{std::string(RowName(disk.Text(first))), {}};
            for (std::size_t i = first; i < next; ++i)
                entry.Rows.push_back({disk.Text(i), disk.Kind(i)});
            found.Entries.push_back(std::move(entry));
        } else {
            found.ChangedOtherwise = true;
            break;
        }
        first = next;
    }
    if (matched < base.Blocks.size())
        found.ChangedOtherwise = true;
    if (found.ChangedOtherwise)
        found.Entries.clear();
    return found;
}

std::size_t CountAlreadyListed(const LineStore& store, const DiskAdditions& additions)
{
    const std::unordered_set<std::string> listed = ListedNames(store);
    std::size_t count = 0;
    for (const DiskAdditions::Entry& entry : additions.Entries)
        count += listed.contains(platform::UpperCaseAscii(entry.Name)) ? 1 : 0;
    return count;
}

TakeInResult TakeInAdditions(LineStore& store, const DiskAdditions& additions)
{
    const std::unordered_set<std::string> listed = ListedNames(store);
    TakeInResult result;
    std::vector<LineStore::NewLine> rows;
    for (const DiskAdditions::Entry& entry : additions.Entries) {
        if (listed.contains(platform::UpperCaseAscii(entry.Name))) {
            ++result.AlreadyListed;
            continue;
        }
        rows.insert(rows.end(), entry.Rows.begin(), entry.Rows.end());
        ++result.Taken;
    }
    if (rows.empty())
        return result;
    if (!store.InsertLinesAt(store.AppendPosition(), std::move(rows))) {
        result.NoRoom = true;
        result.Taken = 0;
    }
    return result;
}

}  // namespace lists
