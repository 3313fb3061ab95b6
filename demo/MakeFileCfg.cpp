// Writes a FILECFG.PRO for the demo BBS: one 266-byte area record for each
// "name|list path|file path" line of the input, the way the BBS package
// keeps its file areas. A line "-" gives an empty slot (a record of zeros);
// empty lines and lines starting with "#" are skipped.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t RecordSize = 266;
constexpr std::size_t FieldSize = 80;  // each text is zero-terminated within it
constexpr std::array<std::size_t, 3> FieldOffsets = {0, 80, 160};

struct Area {
    std::array<std::string, 3> Fields;  // name, list path, file path
    bool Empty = false;
};

bool ParseLine(const std::string& line, Area& area, std::string& error)
{
    if (line == "-") {
        area.Empty = true;
        return true;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t bar = line.find('|', start);
        if ((i < 2) == (bar == std::string::npos)) {
            error = "expected name|list path|file path";
            return false;
        }
        area.Fields[i] = line.substr(start, i < 2 ? bar - start : std::string::npos);
        if (area.Fields[i].size() >= FieldSize) {
            error = "a field is longer than 79 characters";
            return false;
        }
        start = bar + 1;
    }
    if (area.Fields[0].empty()) {
        error = "an area needs a name (use \"-\" for an empty slot)";
        return false;
    }
    return true;
}

std::string Record(const Area& area)
{
    std::string record(RecordSize, '\0');
    if (!area.Empty)
        for (std::size_t i = 0; i < 3; ++i)
            record.replace(FieldOffsets[i], area.Fields[i].size(), area.Fields[i]);
    return record;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " AREAS.TXT FILECFG.PRO\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::vector<Area> areas;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        Area area;
        std::string error;
        if (!ParseLine(line, area, error)) {
            std::cerr << argv[1] << ":" << number << ": " << error << "\n";
            return 1;
        }
        areas.push_back(area);
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    for (const Area& area : areas)
        out << Record(area);
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
