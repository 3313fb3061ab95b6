#pragma once

#include <string>

namespace areas {

// One file area of the BBS: its name, the directory of its files and the
// path of its FILES.BBS list (DOS paths as the sysop configured them).
struct FileArea {
    FileArea(std::string name, std::string filePath, std::string listPath);

    std::string Name;
    std::string FilePath;  // always ends with a separator ("\\", or "/" in a host path), so a name can follow
    std::string ListPath;

    bool operator==(const FileArea&) const = default;
};

}  // namespace areas
