#include "lists/StringQueue.h"

#include <gtest/gtest.h>

namespace lists {
namespace {

TEST(StringQueue, GivesStringsBackFirstInFirstOut)
{
    StringQueue queue;
    EXPECT_EQ(queue.BlockSize(), StringQueue::DefaultSize);
    queue.PutString("one");
    queue.PutString("");
    queue.PutString("three");
    // Each of these strings costs its length plus one byte, so the empty one still takes 1; taking
    // "one" gives back 4 of the 11 and leaves 7.
    EXPECT_EQ(queue.UsedSize(), 4u + 1u + 6u);
    EXPECT_EQ(queue.TakeString(), "one");
    EXPECT_EQ(queue.UsedSize(), 7u);
    queue.PutString("four");
    EXPECT_EQ(queue.TakeString(), "");
    EXPECT_EQ(queue.TakeString(), "three");
    EXPECT_EQ(queue.TakeString(), "four");
    EXPECT_EQ(queue.Status(), StringQueue::StatusOk);
    EXPECT_EQ(queue.TakeString(), std::nullopt);
    EXPECT_EQ(queue.Status(), StringQueue::StatusTakeFromEmpty);
    // The failed take above has left its status set, so this put stores nothing although there is
    // plenty of room.
    queue.PutString("ignored");
    EXPECT_EQ(queue.UsedSize(), 0u);
}

TEST(StringQueue, FillsToTheLastByteThenRefusesAndKeepsWhatFitted)
{
    StringQueue queue(10);
    queue.PutString("abcd");  // 5 bytes
    queue.PutString("efgh");  // 10 bytes: exactly full
    EXPECT_EQ(queue.Status(), StringQueue::StatusOk);
    EXPECT_EQ(queue.TakeString(), "abcd");
    queue.PutString("ijkl");  // fits again after the take
    EXPECT_EQ(queue.Status(), StringQueue::StatusOk);
    queue.PutString("m");
    EXPECT_EQ(queue.Status(), StringQueue::StatusNoRoom);
    queue.PutString("");
    EXPECT_EQ(queue.UsedSize(), 10u);
    EXPECT_EQ(queue.TakeString(), std::nullopt);
    EXPECT_EQ(queue.TakeAll(), (std::vector<std::string>{"efgh", "ijkl"}));
    EXPECT_EQ(queue.UsedSize(), 0u);
    EXPECT_EQ(queue.TakeAll(), std::vector<std::string>{});
    EXPECT_EQ(queue.Status(), StringQueue::StatusNoRoom);
}

TEST(StringQueue, ThirteenByteNamesFitElevenHundredFiftyThreeTimes)
{
    StringQueue queue(15000);
    // 15000 / 13 is 1153 with 11 bytes over, so the 1154th put is the first one refused.
    for (int i = 0; i < 1200; ++i)
        queue.PutString("ABCDEFGH.ZIP");
    EXPECT_EQ(queue.Status(), StringQueue::StatusNoRoom);
    EXPECT_EQ(queue.UsedSize(), 1153u * 13u);
    EXPECT_EQ(queue.TakeAll().size(), 1153u);
}

TEST(StringQueue, LongStringsAreKeptWhole)
{
    StringQueue queue(2000);
    const std::string long255(255, 'x'), long1000(1000, 'y');
    queue.PutString(long255);
    queue.PutString(long1000);
    queue.PutString(std::string(254, 'z'));
    // Up to 254 characters cost one extra byte, and from 255 on they cost five: 255 + 5, 1000 + 5
    // and 254 + 1.
    EXPECT_EQ(queue.UsedSize(), 260u + 1005u + 255u);
    EXPECT_EQ(queue.TakeString(), long255);
    EXPECT_EQ(queue.TakeString(), long1000);
    EXPECT_EQ(queue.TakeString(), std::string(254, 'z'));
}

TEST(StringQueue, TruncateEmptiesOnlyAHealthyQueue)
{
    StringQueue queue(8);
    queue.PutString("abc");
    queue.Truncate();
    EXPECT_EQ(queue.UsedSize(), 0u);
    // Seven characters and one byte fill the block of 8 exactly, so "x" is refused and the
    // Truncate after it must leave the contents alone.
    queue.PutString("abcdefg");
    queue.PutString("x");
    queue.Truncate();
    EXPECT_EQ(queue.UsedSize(), 8u);
}

TEST(StringQueue, BlockThatCannotBeObtained)
{
    StringQueue queue(static_cast<std::size_t>(-1));  // more than any block can hold
    EXPECT_EQ(queue.Status(), StringQueue::StatusNoBlock);
    queue.PutString("a");
    EXPECT_EQ(queue.UsedSize(), 0u);
    EXPECT_EQ(queue.TakeString(), std::nullopt);
    EXPECT_TRUE(queue.TakeAll().empty());
}

TEST(StringQueue, MovedQueueKeepsItsStrings)
{
    StringQueue queue(100);
    queue.PutString("a");
    queue.PutString("b");
    // With one string taken before the move, the new queue must carry over the reading position as
    // well as the bytes.
    queue.TakeString();
    StringQueue moved(std::move(queue));
    EXPECT_EQ(moved.TakeAll(), std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace lists
