#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lists/LineStore.h"

namespace lists {

// The byte with its case folded: a..z and the code page 437 letters that
// have both cases (Ç/ç, Ü/ü, É/é, Ä/ä, Å/å, Æ/æ, Ö/ö, Ñ/ñ) give the capital.
unsigned char FoldCase437(unsigned char c);

// Whether the text a sysop reads on a line holds `text` without regard to
// case: an entry's name and description (not the date and size the list
// view adds), a description line, a comment.
bool LineHolds(const LineStore& store, std::size_t line, std::string_view text);

struct SearchHit {
    std::size_t Line = 0;
    bool Wrapped = false;  // found only after going on from the top
    bool operator==(const SearchHit&) const = default;
};

// The first line after `after` that holds the text; when none below does,
// the search goes on once from the top down to `after` itself. Nothing for
// an empty text.
std::optional<SearchHit> FindNextLine(const LineStore& store, std::size_t after, std::string_view text);

}  // namespace lists
