/*
 * Keeps each id's list in order by erasing an equal text before the new one goes in front, then
 * cutting the tail.
 */
#include "ui/HistoryStore.h"

#include <algorithm>

namespace ui {

void HistoryStore::Add(std::uint16_t id, std::string_view text)
{
    if (text.empty() || MaxEntries == 0)
        return;
    std::vector<std::string>& list = Lists[id];
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
    list.insert(list.begin(), std::string(text));
    if (list.size() > MaxEntries)
        list.resize(MaxEntries);
}

const std::vector<std::string>& HistoryStore::Entries(std::uint16_t id) const
{
    // One shared empty list, so an unknown id adds nothing to the map.
    static const std::vector<std::string> none;
    const auto it = Lists.find(id);
    return it == Lists.end() ? none : it->second;
}

}  // namespace ui
