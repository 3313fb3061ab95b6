// Archives as today's archivers write them (encrypted, streamed, ZIP64,
// with a comment, by 7-Zip; LZH at every header level with directories;
// ARJ with extended headers), each listed by the reader exactly as the
// archiver's own lister lists it: the same members in the same order, with
// their sizes and, where the lister shows seconds, their times.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveTypes.h"
#include "platform/DosTime.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using archive::ArchiveEntry;
using namespace archivetest;
using karvo::test::TempDir;

enum class Lister { Zipinfo, Lha, Arj };

struct ListedMember {
    std::string Name;  // as the lister shows it
    std::uint64_t Size = 0;
    bool HasTime = false;
    platform::DosDateTime Time;
};

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The lines of the lister's table: between its first two rules of dashes
// (lha, arj), or every line that starts with a mode (zipinfo -s).
std::vector<std::string> TableLines(const std::string& output, Lister lister)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    int rules = 0;
    for (std::string line; std::getline(in, line);) {
        if (lister == Lister::Zipinfo) {
            if (!line.empty() && (line[0] == '-' || line[0] == 'd') && line.size() > 10 && line[10] == ' ')
                lines.push_back(line);
        } else if (line.rfind("----", 0) == 0) {
            ++rules;
        } else if (rules == 1) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<ListedMember> ListWithArchiver(const std::string& path, Lister lister)
{
    const char* command = lister == Lister::Zipinfo ? "zipinfo -T -s '" : lister == Lister::Lha ? "lha l '" : "arj l '";
    std::string output;
    EXPECT_EQ(RunShell(command + path + "'", &output), 0) << output;
    std::vector<ListedMember> members;
    std::vector<std::string> wrapped;  // arj puts a long name on a line of its own
    for (const std::string& line : TableLines(output, lister)) {
        std::vector<std::string> words = Words(line);
        if (lister == Lister::Arj && words.size() == 1) {
            wrapped = words;
            continue;
        }
        if (!wrapped.empty()) {
            words.insert(words.begin(), wrapped[0]);
            wrapped.clear();
        }
        ListedMember member;
        if (lister == Lister::Zipinfo && words.size() >= 8) {
            // mode, version, system, size, type, method, yyyymmdd.hhmmss, name
            member.Name = line.substr(line.find(words[6]) + words[6].size() + 1);
            member.Size = std::stoull(words[3]);
            const std::string& t = words[6];
            member.Time = {std::stoi(t.substr(0, 4)), std::stoi(t.substr(4, 2)),  std::stoi(t.substr(6, 2)),
                           std::stoi(t.substr(9, 2)), std::stoi(t.substr(11, 2)), std::stoi(t.substr(13, 2))};
            member.HasTime = true;
        } else if (lister == Lister::Lha && words.size() >= 5) {
            // the size stands before the ratio (a percentage, or stars for a directory)
            std::size_t ratio = 1;
            while (ratio < words.size() && words[ratio].find('%') == std::string::npos && words[ratio] != "******")
                ++ratio;
            member.Name = words.back();
            member.Size = std::stoull(words.at(ratio - 1));
        } else if (lister == Lister::Arj && words.size() >= 6) {
            // name, original, compressed, ratio, yy-mm-dd, hh:mm:ss
            member.Name = words[0];
            member.Size = std::stoull(words[1]);
            const std::string& d = words[4];
            const std::string& t = words[5];
            const int year = std::stoi(d.substr(0, 2));
            member.Time = {year < 80 ? 2000 + year : 1900 + year,
                           std::stoi(d.substr(3, 2)),
                           std::stoi(d.substr(6, 2)),
                           std::stoi(t.substr(0, 2)),
                           std::stoi(t.substr(3, 2)),
                           std::stoi(t.substr(6, 2))};
            member.HasTime = true;
        } else {
            ADD_FAILURE() << "unexpected listing line: " << line;
            continue;
        }
        members.push_back(member);
    }
    return members;
}

std::vector<ArchiveEntry> ListWithReader(const std::string& path)
{
    archive::ArchiveDirectory directory;
    EXPECT_TRUE(directory.Open(path));
    std::vector<ArchiveEntry> entries;
    ArchiveEntry entry;
    for (directory.First(entry); !entry.Name.empty() && entries.size() < 100; directory.Next(entry))
        entries.push_back(entry);
    return entries;
}

struct Case {
    const char* What;
    std::vector<const char*> Tools;
    const char* Archive;
    const char* Pack;  // run in the directory of the files
    Lister ListedBy;
    std::size_t Members;
};

// The case by its name in the test's output.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.What;
}

class ArchiverListings : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // The first member is larger than 64 KiB, so a walk that lost its
        // way in its data would list garbage after it.
        std::string data;
        std::uint32_t seed = 7;
        for (int i = 0; i < 90000; ++i) {
            seed = seed * 1103515245 + 12345;
            data += static_cast<char>((seed >> 16) & 0xFF);
        }
        WriteFile(Dir.File("DATA.BIN"), data);
        WriteFile(Dir.File("TOP.TXT"), "top\r\n");
        std::filesystem::create_directories(Dir.Path() / "SUB" / "DEEP");
        WriteFile(Dir.File("SUB/README.TXT"), "read me\r\n");
        WriteFile(Dir.File("SUB/DEEP/A_LONG_NAME.TXT"), "deep\r\n");
        SetLocalTime(Dir.File("DATA.BIN"), 1994, 5, 12, 13, 45, 6);
        SetLocalTime(Dir.File("TOP.TXT"), 2001, 2, 3, 4, 5, 6);
        SetLocalTime(Dir.File("SUB/README.TXT"), 2025, 12, 31, 23, 59, 58);
        SetLocalTime(Dir.File("SUB/DEEP/A_LONG_NAME.TXT"), 1999, 9, 9, 9, 9, 8);
        SetLocalTime(Dir.File("SUB/DEEP"), 2010, 10, 10, 10, 10, 10);
        SetLocalTime(Dir.File("SUB"), 2011, 11, 11, 11, 11, 12);
    }

    TempDir Dir;
};

TEST_P(ArchiverListings, ReaderListsWhatTheArchiverLists)
{
    const Case& c = GetParam();
    for (const char* tool : c.Tools)
        if (!HasTool(tool))
            GTEST_SKIP() << tool << " is not installed (Debian package needed for this test)";
    std::string output;
    ASSERT_EQ(RunShell("cd '" + Dir.Path().string() + "' && " + c.Pack, &output), 0) << output;
    const std::string path = Dir.File(c.Archive);

    const std::vector<ListedMember> listed = ListWithArchiver(path, c.ListedBy);
    const std::vector<ArchiveEntry> entries = ListWithReader(path);
    ASSERT_EQ(listed.size(), c.Members);
    ASSERT_EQ(entries.size(), listed.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(listed[i].Name);
        std::string shown = listed[i].Name;
        if (c.ListedBy == Lister::Lha)  // listed with the "\" that level 0 stores
            std::replace(shown.begin(), shown.end(), '/', '\\');
        EXPECT_EQ(entries[i].Name, shown.substr(0, 12));
        if (c.ListedBy == Lister::Arj) {  // arj l shows the last component, the archiver takes the path
            EXPECT_TRUE(entries[i].ArchiverName().ends_with("/" + listed[i].Name) ||
                        entries[i].ArchiverName() == listed[i].Name);
        } else {
            EXPECT_EQ(entries[i].ArchiverName(), listed[i].Name);
        }
        EXPECT_EQ(entries[i].Size, listed[i].Size);
        if (listed[i].HasTime) {
            EXPECT_EQ(platform::UnpackDosTime(entries[i].Time), listed[i].Time);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Today, ArchiverListings,
    ::testing::Values(
        Case{"Plain", {"zip", "zipinfo"}, "T.ZIP", "zip -q -r T.ZIP DATA.BIN TOP.TXT SUB", Lister::Zipinfo, 6},
        Case{"Encrypted",
             {"zip", "zipinfo"},
             "T.ZIP",
             "zip -q -r -e -P secret T.ZIP DATA.BIN TOP.TXT SUB",
             Lister::Zipinfo,
             6},
        Case{"Streamed",
             {"zip", "zipinfo"},
             "T.ZIP",
             "zip -q -r - DATA.BIN TOP.TXT SUB | cat > T.ZIP",
             Lister::Zipinfo,
             6},
        Case{"Zip64", {"zip", "zipinfo"}, "T.ZIP", "zip -q -r -fz T.ZIP DATA.BIN TOP.TXT SUB", Lister::Zipinfo, 6},
        // The end record lies before a comment of 60000 bytes.
        Case{"Commented",
             {"zip", "zipinfo"},
             "T.ZIP",
             "zip -q -r T.ZIP DATA.BIN TOP.TXT SUB && head -c 60000 /dev/zero | tr '\\0' c | zip -q -z T.ZIP",
             Lister::Zipinfo,
             6},
        Case{"SevenZip",
             {"7zz", "zipinfo"},
             "T.ZIP",
             "7zz a -tzip -bd T.ZIP DATA.BIN TOP.TXT SUB >/dev/null",
             Lister::Zipinfo,
             6},
        Case{"LzhLevel0", {"jlha"}, "T.LZH", "jlha c0q T.LZH DATA.BIN TOP.TXT SUB >/dev/null", Lister::Lha, 6},
        Case{"LzhLevel1", {"jlha"}, "T.LZH", "jlha c1q T.LZH DATA.BIN TOP.TXT SUB >/dev/null", Lister::Lha, 6},
        Case{"LzhLevel2", {"jlha"}, "T.LZH", "jlha c2q T.LZH DATA.BIN TOP.TXT SUB >/dev/null", Lister::Lha, 6},
        Case{"ArjWithExtendedHeaders",
             {"arj"},
             "T.ARJ",
             "arj a -2o -y T.ARJ DATA.BIN TOP.TXT SUB/README.TXT SUB/DEEP/A_LONG_NAME.TXT >/dev/null",
             Lister::Arj,
             4}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.What); });

}  // namespace
