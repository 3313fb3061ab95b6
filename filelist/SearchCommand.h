#pragma once

#include <cstdint>
#include <string_view>

namespace filelist {

class ListTarget;

// The history of the texts searched for; its latest entry is what Search
// again looks for.
constexpr std::uint16_t SearchHistory = 2;

// Asks for a text and moves the focus to the next line that holds it.
void SearchList(ListTarget& target);
// Looks for the last text again; asks for one when there is none yet.
void SearchAgain(ListTarget& target);
// Moves the focus to the next line holding `text`, telling the sysop when
// the search went on from the top or found nothing.
void FindText(ListTarget& target, std::string_view text);

}  // namespace filelist
