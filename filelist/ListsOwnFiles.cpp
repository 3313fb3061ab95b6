#include "filelist/ListsOwnFiles.h"

#include <cstdint>
#include <optional>

#include "areas/AreaList.h"
#include "filelist/ListContext.h"
#include "filelist/ListTarget.h"
#include "filelist/WindowNumberSet.h"
#include "lists/ListOwnFiles.h"
#include "platform/Files.h"

namespace filelist {

std::vector<std::string> ListsOfTheRun(const ListContext& context)
{
    std::vector<std::string> lists;
    for (std::size_t i = 0; i < context.Areas.Count(); ++i)
        lists.push_back(context.Areas.At(i).ListPath);
    for (int number = 0; number <= WindowNumberSet::Last; ++number)
        if (const ListTarget* window = context.Numbers.WindowAt(number))
            lists.push_back(window->ListPath());
    return lists;
}

bool IsOwnFileOfAList(const std::vector<std::string>& lists, const std::string& hostPath)
{
    const std::size_t cut = hostPath.find_last_of('/');
    const std::string name = cut == std::string::npos ? hostPath : hostPath.substr(cut + 1);
    for (const std::string& list : lists)
        if (lists::IsListOwnFile(name, list) && platform::SameDirectoryOf(list, hostPath))
            return true;
    const std::optional<std::string> target = platform::LinkTargetOf(hostPath);
    return target && *target != hostPath && IsOwnFileOfAList(lists, *target);
}

}  // namespace filelist
