#include "platform/NameTally.h"

namespace platform {

void NameTally::Add(std::string_view name)
{
    if (First.size() < Shown)
        First.emplace_back(name);
    ++Total;
}

std::string NameTally::Names() const
{
    std::string text;
    const std::size_t more = Total - First.size();
    for (std::size_t i = 0; i < First.size(); ++i) {
        if (i > 0)
            text += i + 1 == First.size() && more == 0 ? " and " : ", ";
        text += First[i];
    }
    if (more > 0)
        text += " and " + std::to_string(more) + " more";
    return text;
}

std::string NamesForMessage(const std::vector<std::string>& names, std::size_t shown)
{
    NameTally tally(shown);
    for (const std::string& name : names)
        tally.Add(name);
    return tally.Names();
}

std::string CountOf(std::size_t count, std::string_view one, std::string_view many)
{
    if (count == 0)
        return "no " + std::string(many);
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits + " " + std::string(count == 1 ? one : many);
}

}  // namespace platform
