// Lists a ZIP of 5000 members, made by zip, three ways: in this process
// through ArchiveDirectory, and as whole processes, the program's lister
// (archive_list_tool) against unzip -Z1, the floor a sysop's shell would
// give. Prints the ratio of the two processes' times and, counted by strace
// on the archive alone, the read and seek calls of each per member.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveDirectory.h"
#include "tests/lists/BenchmarkRatios.h"
#include "tests/support/TempDir.h"

// POSIX leaves this declaration to the program. RunProcess passes it on so that a child gets this
// process's environment, PATH included.
extern char** environ;

namespace {

constexpr int MemberCount = 5000;

// Returns the command's standard output alone. The exit status is dropped, so callers judge
// success by the text; an empty string means that the pipe could not be opened or that nothing was
// printed.
std::string Shell(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, pipe)) > 0)
        output.append(block, got);
    ::pclose(pipe);
    return output;
}

struct Fixture {
    karvo::test::TempDir Dir;
    std::string Zip;
    std::string Lister;
    bool Ready = false;
    Fixture()
    {
        Zip = Dir.File("BIG.ZIP");
        char self[4096] = {};
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        Lister =
            (std::filesystem::path(std::string(self, length > 0 ? static_cast<std::size_t>(length) : 0)).parent_path() /
             "archive_list_tool")
                .string();
        const std::string made =
            Shell("cd '" + Dir.Path().string() + "' && mkdir m && cd m && for i in $(seq -w 1 " +
                  std::to_string(MemberCount) +
                  "); do echo \"member $i\" > f$i.txt; done && zip -q ../BIG.ZIP *.txt && echo made");
        Ready = made.find("made") != std::string::npos && std::filesystem::exists(Lister) &&
                Shell("command -v unzip") != "";
    }
};

// The archive is built on the first call and shared from then on. Each benchmark calls this before
// its timing loop, so the building is never part of a measured time.
Fixture& Archive()
{
    static Fixture fixture;
    return fixture;
}

// Runs the program with standard output to /dev/null and waits for it.
bool RunProcess(const std::vector<std::string>& arguments)
{
    // The pointers refer to the strings in `arguments`, which outlive the spawn. The cast only
    // satisfies the signature; posix_spawnp does not change the strings.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // The p variant searches PATH for a name without a slash, as "unzip" is. It returns an error
    // number rather than setting errno.
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal counts as failed, as does one with a nonzero exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ListInProcess(benchmark::State& state)
{
    Fixture& archive = Archive();
    if (!archive.Ready) {
        state.SkipWithError("zip, unzip and archive_list_tool are needed");
        return;
    }
    for (auto _ : state) {
        // A new object in each pass makes opening the archive part of the measured time.
        archive::ArchiveDirectory directory;
        directory.Open(archive.Zip);
        archive::ArchiveEntry entry;
        int count = 0;
        // An entry with an empty name marks the end of the listing.
        for (directory.First(entry); !entry.Name.empty(); directory.Next(entry))
            ++count;
        if (count != MemberCount)
            state.SkipWithError("the listing missed members");
        benchmark::DoNotOptimize(count);
    }
}

void ListerProcess(benchmark::State& state)
{
    Fixture& archive = Archive();
    if (!archive.Ready) {
        state.SkipWithError("zip, unzip and archive_list_tool are needed");
        return;
    }
    // Each pass covers starting the program, its listing and the wait for its end. UnzipProcess
    // measures the same span, so the two can be divided.
    for (auto _ : state)
        if (!RunProcess({archive.Lister, archive.Zip}))
            state.SkipWithError("the lister failed");
}

void UnzipProcess(benchmark::State& state)
{
    Fixture& archive = Archive();
    if (!archive.Ready) {
        state.SkipWithError("zip, unzip and archive_list_tool are needed");
        return;
    }
    for (auto _ : state)
        if (!RunProcess({"unzip", "-Z1", archive.Zip}))
            state.SkipWithError("unzip -Z1 failed");
}

BENCHMARK(ListInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(ListerProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(UnzipProcess)->Unit(benchmark::kMillisecond);

// The read and seek calls a program makes on the archive, as strace counts
// them; -1 without strace.
long CountedCalls(const std::string& command)
{
    Fixture& archive = Archive();
    if (Shell("command -v strace") == "")
        return -1;
    const std::string calls = archive.Dir.File("calls");
    // strace writes one line per call that touches the archive, leaving out reads of libraries and
    // the like. Leak detection is switched off because LeakSanitizer does not work under ptrace.
    Shell("ASAN_OPTIONS=detect_leaks=0 strace -qq -o '" + calls + "' -e trace=read,pread64,readv,preadv,lseek -P '" +
          archive.Zip + "' " + command + " '" + archive.Zip + "' >/dev/null");
    // Reading through < keeps the file name out of wc's output, so the text is a plain number for
    // stol.
    const std::string lines = Shell("wc -l < '" + calls + "'");
    return lines.empty() ? -1 : std::stol(lines);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    karvotest::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("lister / unzip -Z1, whole processes", "ListerProcess", "UnzipProcess");
    if (Archive().Ready) {
        for (const auto& [label, command] :
             {std::pair<const char*, std::string>{"lister", "'" + Archive().Lister + "'"},
              {"unzip -Z1", "unzip -Z1"}}) {
            const long calls = CountedCalls(command);
            if (calls >= 0)
                std::printf("%-44s %8.4f  (%ld read and seek calls / %d members)\n",
                            (std::string(label) + ": calls per member").c_str(),
                            static_cast<double>(calls) / MemberCount, calls, MemberCount);
        }
    }
    benchmark::Shutdown();
    return 0;
}
