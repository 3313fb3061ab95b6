#pragma once

#include <string>
#include <vector>

namespace app {

// A list named on the command line that cannot be opened, and why.
struct UnopenableList {
    std::string Path;
    std::string Reason;  // "No such file or directory", "it is a directory", ...
    bool operator==(const UnopenableList&) const = default;
};

// The lists named on the command line, in their order: those that can be
// read, and those that cannot, each with its reason. A list that is not
// there is one that cannot be opened: the sysop mistyped its path, and an
// empty list in its place would only hide that.
struct NamedLists {
    std::vector<std::string> Openable;
    std::vector<UnopenableList> Unopenable;
};

NamedLists CheckNamedLists(const std::vector<std::string>& paths);

// One line per list that cannot be opened, "PATH: REASON".
std::vector<std::string> UnopenableLines(const std::vector<UnopenableList>& lists);

}  // namespace app
