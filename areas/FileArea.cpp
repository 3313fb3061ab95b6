#include "areas/FileArea.h"

#include <utility>

#include "platform/DosPath.h"

namespace areas {

FileArea::FileArea(std::string name, std::string filePath, std::string listPath)
    : Name(std::move(name)), FilePath(std::move(filePath)), ListPath(std::move(listPath))
{
    // A file name follows the directory directly; a list opened by its host
    // path keeps "/" throughout.
    FilePath = platform::WithClosingSeparator(std::move(FilePath));
}

}  // namespace areas
