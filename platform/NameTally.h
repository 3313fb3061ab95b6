#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names a message counts: it keeps the first few and the number of all,
// so that a summary names what it speaks of without growing with the run
// ("A.ZIP, B.ZIP, C.ZIP, D.ZIP, E.ZIP and 12 more").
class NameTally {
public:
    static constexpr std::size_t ShownNames = 5;

    NameTally() = default;
    explicit NameTally(std::size_t shown) : Shown(shown) {}

    void Add(std::string_view name);
    std::size_t Count() const { return Total; }
    bool Empty() const { return Total == 0; }
    // The names for a message: "" for none, "A.ZIP", "A.ZIP and B.ZIP",
    // "A.ZIP, B.ZIP and C.ZIP", past ShownNames "… and 12 more".
    std::string Names() const;

    bool operator==(const NameTally&) const = default;

private:
    std::size_t Shown = ShownNames;
    std::vector<std::string> First;
    std::size_t Total = 0;
};

// The names of `names` as NameTally::Names words them, the first `shown` named.
std::string NamesForMessage(const std::vector<std::string>& names, std::size_t shown = NameTally::ShownNames);

// "1 file", "3 files", "no files", "12,500 files" (thousands grouped as
// the messages group them).
std::string CountOf(std::size_t count, std::string_view one, std::string_view many);

}  // namespace platform
