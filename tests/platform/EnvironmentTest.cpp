/*
 * Checks values read from the running process and machine, where exact results are unknown, so
 * most tests settle for ranges and relations between readings.
 */
#include "platform/Environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <type_traits>

#include "platform/Clock.h"
#include "platform/Memory.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using karvo::test::ScopedEnv;

TEST(Environment, GetEnvGivesEmptyForUnset)
{
    ScopedEnv set("KARVO_TEST_VALUE", "C:\\PB");
    ScopedEnv unset("KARVO_TEST_UNSET", nullptr);
    EXPECT_EQ(GetEnv("KARVO_TEST_VALUE"), "C:\\PB");
    EXPECT_EQ(GetEnv("KARVO_TEST_UNSET"), "");
}

TEST(Environment, ProgramPathNamesThisExecutable)
{
    const std::string path = ProgramPath();
    ASSERT_FALSE(path.empty());
    struct stat info = {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // Ties the test to the name of its executable: renaming that target means changing this line
    // and the next.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "platform_tests");
    // The name is appended directly, so ProgramDirectory must end with its separator.
    EXPECT_EQ(ProgramDirectory() + "platform_tests", path);
}

TEST(Clock, SystemClockGivesAValidTimeOfDay)
{
    const TimeOfDay now = SystemClock().Now();
    EXPECT_GE(now.Hour, 0);
    EXPECT_LE(now.Hour, 23);
    EXPECT_LE(now.Minute, 59);
    EXPECT_LE(now.Second, 59);
    EXPECT_LE(now.Hundredths, 99);
}

TEST(Memory, FreeMemoryFitsNineDigitsAndFallsWithAllocation)
{
    static_assert(std::is_same_v<decltype(FreeMemory()), std::uint32_t>);
    const std::uint32_t before = FreeMemory();
    EXPECT_LE(before, 999'999'999u);
    constexpr std::uint32_t Block = 64u * 1024 * 1024;
    // make_unique fills the block with zeros, so the memory is really in use by the second reading
    // and not merely reserved.
    auto block = std::make_unique<char[]>(Block);
    block[Block - 1] = 1;
    const std::uint32_t during = FreeMemory();
    EXPECT_LE(during, 999'999'999u);
    // Stops the test before the unsigned subtraction below could wrap.
    ASSERT_GT(before, Block);
    // Asks for a fall of only half the block, 32 MiB, because other programs may free memory in
    // the meantime.
    EXPECT_LT(during, before - Block / 2);
    block.reset();
    EXPECT_GT(FreeMemory(), during);
}

}  // namespace
}  // namespace platform
