/*
 * Reduces a stored path to its last component, dropping characters beyond MaxEntryNameLength.
 */
#include "archive/HeaderFields.h"

#include "archive/ArchiveTypes.h"

namespace archive {

std::string LastComponentName(const std::uint8_t* field, std::size_t length)
{
    std::string name;
    for (std::size_t i = 0; i < length && field[i] != 0; ++i) {
        // Each "/" starts the name afresh: "a/bc" gives "bc", and "a/" an empty name.
        if (field[i] == '/')
            name.clear();
        else if (name.size() < MaxEntryNameLength)
            name.push_back(static_cast<char>(field[i]));
    }
    return name;
}

}  // namespace archive
