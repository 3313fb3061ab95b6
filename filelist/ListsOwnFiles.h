#pragma once

#include <string>
#include <vector>

namespace filelist {

struct ListContext;

// The lists of the run: of every configured area and of every open window
// (a list opened by its path has an area of its own, but a window may show
// a list no area names).
std::vector<std::string> ListsOfTheRun(const ListContext& context);

// Whether the host path names one of the own files (the list, its backup,
// a recovery copy, its lock or a save's temporary file) of one of `lists`,
// in the directory that list lies in; a link counts by what it names.
// Such a file is never written over, erased or moved as if it were any
// other file.
bool IsOwnFileOfAList(const std::vector<std::string>& lists, const std::string& hostPath);

}  // namespace filelist
