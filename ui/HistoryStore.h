#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The texts typed into input lines, kept per history id for the whole run
// (the program owns the one store): most recent first, no duplicates, at
// most MaxEntries per id.
class HistoryStore {
public:
    static constexpr std::size_t DefaultMaxEntries = 20;

    explicit HistoryStore(std::size_t maxEntries = DefaultMaxEntries) : MaxEntries(maxEntries) {}

    // Puts the text at the front of the id's list; an empty text is not
    // kept, and one already there moves to the front.
    void Add(std::uint16_t id, std::string_view text);
    // The id's texts, most recent first.
    const std::vector<std::string>& Entries(std::uint16_t id) const;
    void Clear() { Lists.clear(); }

private:
    std::size_t MaxEntries;
    std::map<std::uint16_t, std::vector<std::string>> Lists;
};

}  // namespace ui
