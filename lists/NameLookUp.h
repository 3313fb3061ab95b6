#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/DirectoryScan.h"

// The parts the comparisons of a list with its directory share: the names
// of a directory read looked up in a table of listed names a batch at a
// time, and the read itself, which hands on only plain files.
namespace lists {

// Names of a large table are looked at this many at a time: the slots of
// a batch are fetched together (NameTable::Prefetch).
constexpr std::size_t LookUpBatch = 16;

// Looks up the names handed to it in batches and hands each one on to
// `use` with its number in the table (NameTable::None when it is not there).
// `found` is told every number of a batch before `use` sees the first, so
// that it can fetch what `use` will touch for them. A Table is a NameTable
// or another table with its Prefetch and Find.
template <typename Use, typename Found = void (*)(std::uint32_t), typename Table = NameTable>
class BatchedFind {
public:
    BatchedFind(
        const Table& table, Use use, Found found = [](std::uint32_t) {})
        : Names(table), Deliver(use), OnFound(found)
    {
    }
    ~BatchedFind() { Flush(); }
    void operator()(std::string_view name, std::uint32_t hash)
    {
        Item& item = Items[Count++];
        item.Name.assign(name);
        item.Hash = hash;
        Names.Prefetch(item.Hash);
        if (Count == LookUpBatch)
            Flush();
    }
    void Flush()
    {
        // A table whose names lie apart from its slots fetches them too,
        // once the slots are at hand.
        if constexpr (requires(const Table& t) { t.PrefetchName(std::uint32_t{}); })
            for (std::size_t i = 0; i < Count; ++i)
                Names.PrefetchName(Items[i].Hash);
        for (std::size_t i = 0; i < Count; ++i) {
            Items[i].Number = Names.Find(Items[i].Name, Items[i].Hash);
            if (Items[i].Number != NameTable::None)
                OnFound(Items[i].Number);
        }
        for (std::size_t i = 0; i < Count; ++i)
            Deliver(std::string_view(Items[i].Name), Items[i].Number);
        Count = 0;
    }

private:
    struct Item {
        std::string Name;  // kept: the source's own copy may not outlive the next name
        std::uint32_t Hash = 0;
        std::uint32_t Number = NameTable::None;
    };
    const Table& Names;
    Use Deliver;
    Found OnFound;
    Item Items[LookUpBatch];
    std::size_t Count = 0;
};

// Reads the files' names once, each handed on with its hash; files whose
// kind the read could not tell are described, so that only plain files are
// counted.
// `prepare` runs before the first name is handed on; it and `visit` may
// run beside the read (FileSource::ReadNamesBeside).
template <typename Visit>
bool ReadPlainFiles(FileSource& files, const std::function<void()>& prepare, Visit visit)
{
    std::vector<std::string> unsure;
    if (!files.ReadNamesBeside(prepare,
                               [&](std::string_view name, bool certain, std::uint32_t hash) {
                                   if (certain)
                                       visit(name, hash);
                                   else
                                       unsure.emplace_back(name);
                               },
                               {}))
        return false;
    for (const std::string& name : unsure)
        if (files.Describe(name))
            visit(name, NameTable::HashOf(name));
    return true;
}

}  // namespace lists
