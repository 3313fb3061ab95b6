#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lists/ListWriter.h"

namespace ui {
class Program;
}

namespace filelist {

// The question about a list to which someone else only added entries since
// the window read it (or last saved it, `saved`): how many, the first two
// by name, how many of them the window lists already.
std::string DiskAdditionsText(std::string_view listPath, const lists::DiskAdditions& additions,
                              std::size_t alreadyListed, bool saved);

// Asks it in a box of its own: "Take them in" (the default: the window's
// changes kept, the entries added at its end), "Overwrite" (the entries on
// disk dropped) or Cancel (Escape: nothing saved).
lists::DiskChangeAnswer AskAboutDiskAdditions(ui::Program& program, std::string_view listPath,
                                              const lists::DiskAdditions& additions, std::size_t alreadyListed,
                                              bool saved);

}  // namespace filelist
