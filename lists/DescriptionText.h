#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/LineStore.h"

namespace lists {

// The text Find new gives an entry that has no description yet.
constexpr std::string_view NoDescriptionText = "No description available";

// Where the description of an entry row starts: after the name field, the
// date and size, and the download counter with its blank.
std::size_t DescriptionStart(std::string_view row);

// Whether the entry at `line` has no description of its own: nothing, or
// only "No description available", after its counter, and no description
// line below it.
bool LacksDescription(const LineStore& store, std::size_t line);

// The entries that lack a description, in list order.
std::vector<std::size_t> EntriesLackingDescription(const LineStore& store);

// Replaces an entry's description by `lines`: the first on the entry row
// after its counter, the others as description lines below it; blank lines
// around the text are dropped. False (nothing changed) when the text is
// empty or the lines do not fit in the store.
bool ReplaceDescription(LineStore& store, std::size_t line, std::vector<std::string> lines);

// The lines of a description's text (at most `maxLines`, each cut to the
// longest text a description line takes): lines end at CR LF, LF or a lone
// CR, and Ctrl-Z ends the text, as in any text file.
std::vector<std::string> DescriptionLinesOf(std::string_view text, std::size_t maxLines = 100);

// A description is a few hundred bytes: a file past this is no description,
// and no more of it (and one byte to tell) is read.
constexpr std::size_t MaxDescriptionBytes = 64 * 1024;

// The lines of a description file, as DescriptionLinesOf gives them;
// nothing when it cannot be opened, is no plain file, holds more than
// MaxDescriptionBytes or cannot be read whole.
std::optional<std::vector<std::string>> ReadDescriptionFile(std::string_view dosPath, std::size_t maxLines = 100);

}  // namespace lists
