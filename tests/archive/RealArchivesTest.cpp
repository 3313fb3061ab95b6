#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveTypes.h"
#include "archive/DetectArchiveType.h"
#include "archive/LibArchiveSession.h"
#include "platform/ByteFile.h"
#include "platform/DosTime.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using archive::ArchiveEntry;
using archive::ArchiveType;
using namespace archivetest;
using karvo::test::TempDir;

// What a real lister reports for one member.
struct ListedMember {
    std::string Name;
    std::uint64_t Size = 0;
    platform::DosDateTime Time;
    bool IsLink = false;  // its size is the link's text, which libarchive does not count
};

platform::DosDateTime ParseLsarDate(const std::string& date)  // "YYYY-MM-DD HH:MM:SS ..."
{
    return {std::stoi(date.substr(0, 4)),  std::stoi(date.substr(5, 2)),  std::stoi(date.substr(8, 2)),
            std::stoi(date.substr(11, 2)), std::stoi(date.substr(14, 2)), std::stoi(date.substr(17, 2))};
}

// lsar's JSON listing, read with just enough parsing for three fields of
// each member object (the objects at the second level of nesting).
std::vector<ListedMember> ListWithLsar(const std::string& archivePath)
{
    std::string json;
    EXPECT_EQ(RunShell("lsar -j '" + archivePath + "'", &json), 0) << json;
    std::vector<ListedMember> members;
    int depth = 0;
    std::string key, text;
    const std::size_t contentsEnd = json.find("\"lsarEncoding\"");
    for (std::size_t i = 0; i < json.size() && i < contentsEnd; ++i) {
        const char c = json[i];
        if (c == '"') {
            const std::size_t end = json.find('"', i + 1);
            text = json.substr(i + 1, end - i - 1);
            i = end;
            if (json.compare(i + 1, 2, ": ") == 0)
                key = text;
            else if (depth == 2 && key == "XADFileName")
                members.back().Name = text;
            else if (depth == 2 && key == "XADLastModificationDate")
                members.back().Time = ParseLsarDate(text);
        } else if (c >= '0' && c <= '9' && depth == 2 && (key == "XADFileSize" || key == "XADIsLink")) {
            const std::size_t end = json.find_first_not_of("0123456789", i);
            const std::uint64_t value = std::stoull(json.substr(i, end - i));
            if (key == "XADFileSize")
                members.back().Size = value;
            else
                members.back().IsLink = value != 0;
            i = end - 1;
            key.clear();
        } else if (c == '{') {
            if (++depth == 2)
                members.emplace_back();
        } else if (c == '}') {
            --depth;
        }
    }
    return members;
}

std::string WithoutTrailingSlash(std::string name)
{
    if (!name.empty() && name.back() == '/')
        name.pop_back();
    return name;
}

// No archive type is passed in, so this also covers how ArchiveDirectory picks its reader. The
// limit of 100 turns a listing that does not end into a failed count.
std::vector<ArchiveEntry> ListWithReader(const std::string& archivePath)
{
    archive::ArchiveDirectory directory;
    EXPECT_TRUE(directory.Open(archivePath));
    std::vector<ArchiveEntry> entries;
    ArchiveEntry entry;
    for (directory.First(entry); !entry.Name.empty() && entries.size() < 100; directory.Next(entry))
        entries.push_back(entry);
    return entries;
}

enum class NameRule { FullName, LastComponent, FullNameBackslash };

// For sub/longfilename.txt the rules give sub/longfile, longfilename and sub\longfile. Without a
// slash find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole name.
std::string ExpectedName(const std::string& stored, NameRule rule)
{
    std::string name = stored;
    if (rule == NameRule::LastComponent)
        name = name.substr(name.find_last_of('/') + 1);
    if (rule == NameRule::FullNameBackslash)
        std::replace(name.begin(), name.end(), '/', '\\');
    return name.substr(0, 12);
}

void ExpectSameListing(const std::string& archivePath, ArchiveType type, NameRule rule, std::size_t memberCount)
{
    ASSERT_EQ(archive::DetectArchiveType(archivePath), type);
    const std::vector<ListedMember> listed = ListWithLsar(archivePath);
    const std::vector<ArchiveEntry> entries = ListWithReader(archivePath);
    ASSERT_EQ(listed.size(), memberCount);
    ASSERT_EQ(entries.size(), listed.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(listed[i].Name);
        EXPECT_EQ(entries[i].Name, ExpectedName(listed[i].Name, rule));
        if (rule != NameRule::LastComponent) {  // the archiver is given the whole stored path
            // (lsar shows a directory without its "/")
            EXPECT_EQ(WithoutTrailingSlash(entries[i].ArchiverName()), WithoutTrailingSlash(listed[i].Name));
        }
        if (!listed[i].IsLink) {
            EXPECT_EQ(entries[i].Size, listed[i].Size);
        }
        // DOS time keeps seconds in steps of two; RAR 5, 7z and tar keep
        // them all.
        platform::DosDateTime expected = listed[i].Time;
        expected.Second -= expected.Second % 2;
        EXPECT_EQ(platform::UnpackDosTime(entries[i].Time), expected);
    }
}

// Files to pack: text that compresses, a file of more than 64 KiB whose
// compressed size differs from its size, an empty one, and one in a
// subdirectory with a long name.
class RealArchives : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "Line " + std::to_string(i) + " of the read-me text.\r\n";
        WriteFile(Dir.File("README.TXT"), text);
        std::string data;
        // A fixed seed and arithmetic modulo 2^32 give the same bytes on each run. About one byte
        // in seven may take any value and the rest are A to D, so the file compresses, but not to
        // almost nothing.
        std::uint32_t seed = 12345;
        for (int i = 0; i < 70000; ++i) {
            seed = seed * 1103515245 + 12345;
            data += static_cast<char>((seed >> 16) % 7 == 0 ? (seed >> 8) & 0xFF : 'A' + (seed >> 20) % 4);
        }
        WriteFile(Dir.File("DATA.BIN"), data);
        WriteFile(Dir.File("EMPTY.TXT"), "");
        std::filesystem::create_directory(Dir.Path() / "sub");
        WriteFile(Dir.File("sub/longfilename.txt"), "deep\n");
        // Set after the contents, since writing a file renews its time. The seconds are even
        // because DOS times count in steps of two, and no year lies before 1980, where they begin.
        SetLocalTime(Dir.File("README.TXT"), 1994, 5, 12, 13, 45, 6);
        SetLocalTime(Dir.File("DATA.BIN"), 2001, 2, 3, 4, 5, 6);
        SetLocalTime(Dir.File("EMPTY.TXT"), 1980, 1, 1, 0, 0, 0);
        SetLocalTime(Dir.File("sub/longfilename.txt"), 2025, 12, 31, 23, 59, 58);
    }

    // A failed assertion leaves Pack alone; the calling test goes on and then fails on the archive
    // as well.
    void Pack(const std::string& command)
    {
        std::string output;
        ASSERT_EQ(RunShell("cd '" + Dir.Path().string() + "' && " + command, &output), 0) << output;
    }

    // GTEST_SKIP returns from this function, not from the test, so each caller must check
    // IsSkipped() and return by itself.
    void RequireTools(std::initializer_list<const char*> tools)
    {
        for (const char* tool : tools)
            if (!HasTool(tool))
                GTEST_SKIP() << tool << " is not installed (Debian package needed for this test)";
    }

    TempDir Dir;
};

TEST_F(RealArchives, ZipListsFullStoredNamesCutToTwelve)
{
    RequireTools({"zip", "lsar"});
    if (IsSkipped())
        return;
    Pack("zip -q T.ZIP README.TXT DATA.BIN EMPTY.TXT sub/longfilename.txt");
    ExpectSameListing(Dir.File("T.ZIP"), ArchiveType::Zip, NameRule::FullName, 4);
}

// -X leaves out the extra fields and -0 stores the data, so the sizes and times must come from the
// plain header fields.
TEST_F(RealArchives, ZipWithoutExtraFieldsListsTheSame)
{
    RequireTools({"zip", "lsar"});
    if (IsSkipped())
        return;
    Pack("zip -q -X -0 T.ZIP README.TXT DATA.BIN EMPTY.TXT");
    ExpectSameListing(Dir.File("T.ZIP"), ArchiveType::Zip, NameRule::FullName, 3);
}

TEST_F(RealArchives, ArjListsLastComponentAndOriginalSize)
{
    RequireTools({"arj", "lsar"});
    if (IsSkipped())
        return;
    Pack("arj a -y T.ARJ README.TXT DATA.BIN EMPTY.TXT sub/longfilename.txt >/dev/null");
    ExpectSameListing(Dir.File("T.ARJ"), ArchiveType::Arj, NameRule::LastComponent, 4);
}

TEST_F(RealArchives, ArcListsStoredMembers)
{
    RequireTools({"arc", "lsar"});
    if (IsSkipped())
        return;
    Pack("arc a T.ARC README.TXT DATA.BIN EMPTY.TXT >/dev/null");
    ExpectSameListing(Dir.File("T.ARC"), ArchiveType::Arc, NameRule::LastComponent, 3);
}

TEST_F(RealArchives, LzhLevelZeroListsStoredPathCutToTwelve)
{
    RequireTools({"jlha", "lsar"});
    if (IsSkipped())
        return;
    Pack("jlha c0q T.LZH README.TXT DATA.BIN EMPTY.TXT sub/longfilename.txt >/dev/null");
    ExpectSameListing(Dir.File("T.LZH"), ArchiveType::Lzh, NameRule::FullNameBackslash, 4);
}

TEST_F(RealArchives, LzhLevelOneAndTwoListTheStoredPath)
{
    RequireTools({"jlha", "lsar"});
    if (IsSkipped())
        return;
    // Their stored directory lies in an extended header of its own.
    Pack("jlha c1q T1.LZH README.TXT DATA.BIN EMPTY.TXT sub/longfilename.txt >/dev/null");
    ExpectSameListing(Dir.File("T1.LZH"), ArchiveType::Lzh, NameRule::FullNameBackslash, 4);
    Pack("jlha cq T2.LZH README.TXT DATA.BIN EMPTY.TXT sub/longfilename.txt >/dev/null");  // level 2 by default
    ExpectSameListing(Dir.File("T2.LZH"), ArchiveType::Lzh, NameRule::FullNameBackslash, 4);
}

// A level-0 header whose name has four characters, and a level-1 header
// whose name has one, begin with 0x1A like an ARC archive; every level is
// LZH by its header, under each of the names LHA archives go by.
TEST_F(RealArchives, LzhOfEveryLevelWhateverItsFirstNameAndExtension)
{
    RequireTools({"jlha", "lsar"});
    if (IsSkipped())
        return;
    WriteFile(Dir.File("A.GZ"), "four\r\n");
    WriteFile(Dir.File("B"), "one\r\n");
    SetLocalTime(Dir.File("A.GZ"), 1996, 3, 14, 12, 0, 0);
    SetLocalTime(Dir.File("B"), 1996, 3, 14, 12, 0, 2);
    struct Case {
        int Level;
        const char* First;
        const char* Archive;
        bool StartsWith1A;
    };
    const Case cases[] = {
        {0, "A.GZ", "L0.LZH", true}, {1, "B", "L1.LHA", true},      {2, "A.GZ", "L2.LZS", false},
        {0, "B", "L0B.LHA", false},  {1, "A.GZ", "L1A.LZS", false}, {2, "B", "L2B.LZH", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Archive);
        Pack("jlha c" + std::to_string(c.Level) + "q " + c.Archive + " " + c.First +
             " README.TXT sub/longfilename.txt >/dev/null");
        EXPECT_EQ(ReadFile(Dir.File(c.Archive))[0] == '\x1A', c.StartsWith1A);
        ExpectSameListing(Dir.File(c.Archive), ArchiveType::Lzh, NameRule::FullNameBackslash, 3);
    }
}

// ZIP made self-extracting with "zip -A", ARJ and LZH behind a program:
// each lists exactly as the archive on its own does, whatever the
// program's size.
TEST_F(RealArchives, SelfExtractorsListAsTheArchiveTheyHold)
{
    RequireTools({"zip", "arj", "jlha"});
    if (IsSkipped())
        return;
    Pack(
        "zip -q T.ZIP README.TXT DATA.BIN sub/longfilename.txt && arj a -y T.ARJ README.TXT DATA.BIN >/dev/null && "
        "jlha c1q T.LZH README.TXT DATA.BIN sub/longfilename.txt >/dev/null");
    for (const int stubSize : {2000, 30000}) {
        std::string stub = "MZ";
        for (int i = 2; i < stubSize; ++i)
            stub += static_cast<char>((i * 131) % 256);
        WriteFile(Dir.File("STUB"), stub);
        struct Case {
            const char* Plain;
            const char* Program;
            ArchiveType Type;
            const char* Command;
        };
        const Case cases[] = {
            {"T.ZIP", "ZIPSFX.EXE", ArchiveType::Zip, "cat STUB T.ZIP > ZIPSFX.EXE && zip -q -A ZIPSFX.EXE"},
            {"T.ARJ", "ARJSFX.EXE", ArchiveType::Arj, "cat STUB T.ARJ > ARJSFX.EXE"},
            {"T.LZH", "LZHSFX.COM", ArchiveType::Lzh, "cat STUB T.LZH > LZHSFX.COM"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Program) + " behind " + std::to_string(stubSize));
            Pack(c.Command);
            ASSERT_EQ(archive::DetectArchiveType(Dir.File(c.Program)), c.Type);
            const std::vector<ArchiveEntry> plain = ListWithReader(Dir.File(c.Plain));
            EXPECT_GE(plain.size(), 2u);
            EXPECT_EQ(ListWithReader(Dir.File(c.Program)), plain);
        }
    }
}

// 7z of the 7zip package and tar with each compression, through libarchive.
TEST_F(RealArchives, SevenZipAndTarListAsLsarReadsThem)
{
    RequireTools({"7zz", "tar", "gzip", "bzip2", "xz", "lsar"});
    if (IsSkipped())
        return;
    const std::string files = " README.TXT DATA.BIN EMPTY.TXT sub/longfilename.txt";
    struct Case {
        const char* Archive;
        std::string Command;
    };
    const Case cases[] = {
        {"T.7Z", "7zz a -bd T.7Z" + files + " >/dev/null"},
        {"T.TAR", "tar cf T.TAR" + files},
        {"T.TGZ", "tar czf T.TGZ" + files},
        {"T.TAR.BZ2", "tar cjf T.TAR.BZ2" + files},
        {"T.TXZ", "tar cJf T.TXZ" + files},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Archive);
        Pack(c.Command);
        ExpectSameListing(Dir.File(c.Archive),
                          c.Archive == std::string("T.7Z") ? ArchiveType::SevenZip : ArchiveType::Tar,
                          NameRule::FullName, 4);
    }
    // A compressed file that holds no tar is no archive.
    Pack("gzip -k README.TXT");
    EXPECT_EQ(archive::DetectArchiveType(Dir.File("README.TXT.gz")), ArchiveType::None);
}

// A compressed tar whose data expands far beyond its size (a compression
// bomb) is read no further once past the limit; one that expands little
// is read whole under the same limit.
TEST(LibArchiveSession, StopsAtAStreamThatExpandsTooFar)
{
    if (!HasTool("tar") || !HasTool("gzip"))
        GTEST_SKIP() << "tar and gzip are needed";
    TempDir dir;
    const archive::ExpansionLimit limit{1 << 20, 200};
    struct Case {
        const char* Name;
        std::string Make;
        bool Stopped;
    };
    const Case cases[] = {
        // 16 MB of zeros pack into some 16 KB: a thousandfold.
        {"bomb", "truncate -s 16M zeros && truncate -s 1 after && tar czf T.TGZ zeros after", true},
        // 2 MB of noise packs into about as much.
        {"noise", "head -c 2M /dev/urandom > noise && truncate -s 1 after && tar czf T.TGZ noise after", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(dir.File("T.TGZ"));
        ASSERT_EQ(RunShell("cd '" + dir.Path().string() + "' && " + c.Make), 0);
        std::optional<platform::ByteFile> file =
            platform::ByteFile::OpenHost(dir.File("T.TGZ"), platform::ByteFile::Mode::Read);
        ASSERT_TRUE(file);
        archive::LibArchiveSession session(*file, {ArchiveType::Tar, 0, false}, limit);
        ASSERT_TRUE(session.IsOpen());
        ASSERT_EQ(session.NextHeader(), archive::LibArchiveSession::Step::Entry);
        // The second header lies behind the first member's data.
        const archive::LibArchiveSession::Step second = session.NextHeader();
        EXPECT_EQ(second == archive::LibArchiveSession::Step::Failed, c.Stopped);
        EXPECT_EQ(session.ExpandsTooFar(), c.Stopped);
    }
}

// RAR 4, RAR 5 (also with Unicode names) and CAB: the repository's
// fixtures, since no Debian tool writes them.
TEST(RealArchiveFixtures, RarAndCabListAsLsarReadsThem)
{
    if (!HasTool("lsar"))
        GTEST_SKIP() << "lsar (package unar) is not installed";
    struct Case {
        const char* Fixture;
        ArchiveType Type;
        std::size_t Members;
    };
    const Case cases[] = {
        {"RAR5_STORED.RAR", ArchiveType::Rar, 1},
        {"RAR5_STORED_MANYFILES.RAR", ArchiveType::Rar, 3},
        {"RAR_COMPRESS_NORMAL.RAR", ArchiveType::Rar, 6},
        {"RAR_UNICODE.RAR", ArchiveType::Rar, 6},
        {"CAB_1.CAB", ArchiveType::Cab, 3},
        {"CAB_2.CAB", ArchiveType::Cab, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fixture);
        ExpectSameListing(FixturePath(c.Fixture), c.Type, NameRule::FullName, c.Members);
    }
    // Names that RAR declares in Unicode arrive as UTF-8.
    const std::vector<ArchiveEntry> unicode = ListWithReader(FixturePath("RAR_UNICODE.RAR"));
    ASSERT_FALSE(unicode.empty());
    EXPECT_TRUE(unicode.back().Utf8Name);
    EXPECT_EQ(unicode.back().ArchiverName(), "abcdefghijklmnopqrs\u30C6\u30B9\u30C8.txt");
}

TEST_F(RealArchives, ZooFromOurGeneratorListsAsLsarReadsIt)
{
    RequireTools({"lsar"});
    if (IsSkipped())
        return;
    const std::vector<ZooMember> members = {
        {"README.TXT", "hello from a zoo archive\r\n", 0x1CAC, 0x6DA3},  // 1994-05-12 13:45:06
        {"EMPTY.TXT", "", 0x0021, 0x0000},                               // 1980-01-01 00:00:00
        {"DATA.BIN", std::string(70000, 'z'), 0x2A43, 0x20A3},           // 2001-02-03 04:05:06
    };
    WriteFile(Dir.File("T.ZOO"), MakeZooArchive(members));
    ExpectSameListing(Dir.File("T.ZOO"), ArchiveType::Zoo, NameRule::LastComponent, 3);
}

}  // namespace

namespace {

// The lister built beside this test program.
std::string ListToolPath()
{
    char self[4096] = {};
    // readlink adds no terminating zero, so the path is cut by the returned length. If it fails,
    // the path is empty and the tool is looked for in the current directory.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return (std::filesystem::path(std::string(self, length > 0 ? static_cast<std::size_t>(length) : 0)).parent_path() /
            "archive_list_tool")
        .string();
}

// A ZIP of 5000 members is listed from its central directory in a few large
// reads: counted on the archive alone, fewer read and seek calls than there
// are members by far (unzip -Z1 itself needs some fifty).
TEST(RealArchiveReads, FiveThousandMembersAreListedInAFewLargeReads)
{
    for (const char* tool : {"zip", "strace"})
        if (!HasTool(tool))
            GTEST_SKIP() << tool << " is not installed (Debian package needed for this test)";
    TempDir dir;
    std::string output;
    ASSERT_EQ(RunShell("cd '" + dir.Path().string() + "' && mkdir m && cd m && for i in $(seq -w 1 5000); do " +
                           "echo \"member $i\" > f$i.txt; done && zip -q ../BIG.ZIP *.txt",
                       &output),
              0)
        << output;
    const std::string zip = dir.File("BIG.ZIP");
    const std::string calls = dir.File("calls");
    // Leak detection is off because LeakSanitizer does not work under ptrace, which strace uses.
    // The pipeline's status is that of wc, so a lister that fails shows up in the count below
    // rather than here.
    ASSERT_EQ(RunShell("ASAN_OPTIONS=detect_leaks=0 strace -qq -o '" + calls +
                           "' -e trace=read,pread64,readv,preadv,lseek -P '" + zip + "' '" + ListToolPath() + "' '" +
                           zip + "' | wc -l",
                       &output),
              0)
        << output;
    EXPECT_EQ(std::stoul(output), 5000u);
    std::string counted;
    ASSERT_EQ(RunShell("wc -l < '" + calls + "'", &counted), 0);
    // strace writes one line per traced call, so the line count is the number of calls on the
    // archive.
    EXPECT_LE(std::stoul(counted), 16u) << ReadFile(calls);
}

// One use of an archive opens it once, and the in-process description
// starts no process and writes no file: counted with strace on the
// listing program, for a ZIP and for a tar.gz (whose detection itself
// decompresses), an F4 and Extract, and an Alt-G's description.
TEST(RealArchiveReads, OneUseOpensTheArchiveOnceAndStartsNothing)
{
    for (const char* tool : {"zip", "tar", "strace"})
        if (!HasTool(tool))
            GTEST_SKIP() << tool << " is not installed (Debian package needed for this test)";
    TempDir dir;
    std::string output;
    ASSERT_EQ(RunShell("cd '" + dir.Path().string() + "' && printf 'A tool\\r\\n' > FILE_ID.DIZ && " +
                           "zip -q T.ZIP FILE_ID.DIZ && tar czf T.TGZ FILE_ID.DIZ && rm FILE_ID.DIZ",
                       &output),
              0)
        << output;
    const std::string tool = ListToolPath();
    const std::string demo = std::string(KARVO_SOURCE_DIR) + "/demo/";
    for (const char* name : {"T.ZIP", "T.TGZ"}) {
        const std::string archive = dir.File(name);
        struct Use {
            const char* What;
            std::string Arguments;
            const char* Printed;
        };
        const Use uses[] = {
            {"F4 and Extract", "--extract '" + demo + "' '" + archive + "' FILE_ID.DIZ", "FILE_ID.DIZ"},
            {"the description", "--description '" + archive + "'", "read\tFILE_ID.DIZ\nA tool\r\n"},
        };
        for (const Use& use : uses) {
            SCOPED_TRACE(std::string(name) + ", " + use.What);
            const std::string calls = dir.File("calls");
            ASSERT_EQ(
                RunShell("cd '" + dir.Path().string() + "' && ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o '" + calls +
                             "' -e trace=open,openat,execve,fork,vfork,clone,clone3 '" + tool + "' " + use.Arguments,
                         &output),
                0)
                << output;
            EXPECT_NE(output.find(use.Printed), std::string::npos) << output;
            const std::string trace = ReadFile(calls);
            std::size_t opens = 0, processes = 0;
            std::istringstream lines(trace);
            for (std::string line; std::getline(lines, line);) {
                opens += line.find(archive) != std::string::npos && line.find("open") != std::string::npos;
                processes += line.find("execve(") != std::string::npos || line.find("fork(") != std::string::npos ||
                             line.find("clone") != std::string::npos;
            }
            EXPECT_EQ(opens, 1u) << trace;
            EXPECT_EQ(processes, 1u) << trace;  // the tool's own start
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3) << "a file was written";
        }
    }
}

}  // namespace
