/*
 * Stores an area's texts, ending the directory with a backslash; an empty directory becomes the
 * root, "\".
 */
#include "areas/FileArea.h"

#include <utility>

namespace areas {

FileArea::FileArea(std::string name, std::string filePath, std::string listPath)
    : Name(std::move(name)), FilePath(std::move(filePath)), ListPath(std::move(listPath))
{
    if (FilePath.empty() || FilePath.back() != '\\')
        FilePath += '\\';
}

}  // namespace areas
