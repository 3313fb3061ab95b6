#include "lists/LineHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/lists/StoreBuilder.h"

namespace {

using lists::LineHistory;
using lists::LineKind;
using lists::LineStore;
using lists::test::Fill;
using lists::test::Line;
using lists::test::LinesOf;

constexpr LineKind Entry = LineKind::FileEntry;
constexpr LineKind Cont = LineKind::Continuation;
constexpr LineKind Comment = LineKind::Comment;

const std::vector<Line> Start = {
    {"Header", Comment}, {"A.ZIP a", Entry, true}, {"  more a", Cont, true}, {"B.ZIP b", Entry},
    {"C.ZIP c", Entry},  {"  more c", Cont},       {"D.ZIP d", Entry, true}, {"", Comment},
};

// Runs `change` as one step and undoes it: the lines, marks and kinds are
// back, and the step's first changed line is given.
TEST(LineHistory, UndoPutsBackWhatEachKindOfChangeDid)
{
    struct Case {
        const char* Name;
        std::function<void(LineStore&)> Change;
        std::size_t FirstLine;
    };
    const Case cases[] = {
        {"text", [](LineStore& s) { s.SetText(3, "B.ZIP new"); }, 3},
        {"text in place", [](LineStore& s) { *s.MutableText(4) += "!"; }, 4},
        {"kind", [](LineStore& s) { s.SetKind(5, Comment); }, 5},
        {"mark", [](LineStore& s) { s.SetMark(7, true); }, 7},
        {"insert", [](LineStore& s) { s.InsertLineAt(2, "new", Comment); }, 2},
        {"insert at end", [](LineStore& s) { s.AppendLine("last", Comment); }, 8},
        {"insert several",
         [](LineStore& s) {
             s.InsertLinesAt(0, {{"x", Comment}, {"y", Entry}});
         },
         0},
        {"remove", [](LineStore& s) { s.RemoveLineAt(1); }, 1},
        {"remove marked, apart", [](LineStore& s) { s.RemoveMarkedLines(); }, 1},
        {"remove marked, all",
         [](LineStore& s) {
             for (std::size_t i = 0; i < s.Count(); ++i)
                 s.SetMark(i, true);
             s.RemoveMarkedLines();
         },
         0},
        {"insert above an earlier change",
         [](LineStore& s) {
             s.SetText(6, "D.ZIP changed");
             s.RemoveLineAt(5);
             s.InsertLineAt(0, "top", Comment);
             s.SetMark(6, false);
         },
         0},
        {"changes joined across unchanged lines",
         [](LineStore& s) {
             s.SetMark(1, false);
             s.SetMark(6, false);
             s.InsertLineAt(4, "between", Comment);
             s.RemoveLineAt(3);
         },
         1},
        {"a line given back its place",
         [](LineStore& s) {
             s.InsertLineAt(3, "gone again", Comment);
             s.RemoveLineAt(3);
             s.SetText(0, "Changed header");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LineStore store;
        Fill(store, Start);
        LineHistory history;
        history.BeginStep(store, false);
        c.Change(store);
        history.EndStep();
        ASSERT_NE(LinesOf(store), Start);
        ASSERT_EQ(history.StepCount(), 1u);
        const auto undone = history.Undo(store, true);
        ASSERT_TRUE(undone.has_value());
        EXPECT_EQ(undone->Line, c.FirstLine);
        EXPECT_EQ(LinesOf(store), Start);
        EXPECT_FALSE(history.CanUndo());
    }
}

// Random changes in random steps, undone one step at a time, give back the
// lines as they were before each step; redone, the lines as they were
// after each; a new change after an undo leaves nothing to redo.
TEST(LineHistory, StepsUndoneOneByOneGiveBackEachEarlierStateAndRedoneEachLater)
{
    std::mt19937 random(20270103);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        LineStore store;
        Fill(store, Start);
        LineHistory history;
        std::vector<std::vector<Line>> before;
        const int steps = 1 + static_cast<int>(random() % 6);
        for (int step = 0; step < steps; ++step) {
            before.push_back(LinesOf(store));
            history.BeginStep(store, before.size() > 1);
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int k = 0; k < changes; ++k) {
                const std::size_t count = store.Count();
                const std::size_t at = random() % (count + 1);
                switch (random() % 7) {
                    case 0: store.SetText(at, "t" + std::to_string(random() % 5)); break;
                    case 1: store.SetMark(at, random() % 2 == 0); break;
                    case 2: store.SetKind(at, static_cast<LineKind>(random() % 3)); break;
                    case 3: store.InsertLineAt(at, "i" + std::to_string(k), Comment); break;
                    case 4: store.InsertLinesAt(at, {{"m1", Entry}, {"m2", Cont}}); break;
                    case 5: store.RemoveLineAt(at); break;
                    case 6: store.RemoveMarkedLines(); break;
                }
            }
            history.EndStep();
            if (history.StepCount() < before.size())
                before.pop_back();  // the step changed nothing in the end
        }
        std::vector<std::vector<Line>> after{LinesOf(store)};
        const std::size_t kept = before.size();
        while (history.CanUndo()) {
            const auto undone = history.Undo(store, true);
            ASSERT_TRUE(undone.has_value());
            EXPECT_EQ(undone->ModifiedBefore, before.size() > 1);
            ASSERT_EQ(LinesOf(store), before.back());
            after.push_back(before.back());
            before.pop_back();
        }
        EXPECT_TRUE(before.empty());
        after.pop_back();  // the lines as they are now
        for (std::size_t step = 0; step < kept; ++step) {
            const auto redone = history.Redo(store, step > 0);
            ASSERT_TRUE(redone.has_value());
            EXPECT_TRUE(redone->ModifiedBefore);  // as it stood when Undo took the step back
            ASSERT_EQ(LinesOf(store), after.back());
            after.pop_back();
        }
        EXPECT_FALSE(history.Redo(store, true).has_value());
        ASSERT_TRUE(history.Undo(store, true).has_value());
        history.BeginStep(store, true);
        store.InsertLineAt(0, "new after an undo", Comment);
        history.EndStep();
        EXPECT_FALSE(history.CanRedo());
    }
}

TEST(LineHistory, AStepThatLeavesTheLinesAsTheyWereIsNotKept)
{
    LineStore store;
    Fill(store, Start);
    LineHistory history;
    history.BeginStep(store, false);
    store.SetMark(3, true);
    store.SetMark(3, false);
    store.SetText(0, "Header");
    history.EndStep();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.MemoryUsed(), 0u);
}

// Deleting a line of the longest list keeps that line, not the list; the
// history stays within its limit by letting the oldest steps go.
TEST(LineHistory, StepsOfALongListKeepOnlyWhatChangedWithinTheLimit)
{
    LineStore store;
    std::vector<LineStore::NewLine> rows(LineStore::MaxLines - 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {"FILE" + std::to_string(i) + ".ZIP  01/01/94  1k [00] a description of some length", Entry};
    store.InsertLinesAt(0, std::move(rows));
    LineHistory history(64 * 1024);
    for (int i = 0; i < 10; ++i) {
        history.BeginStep(store, true);
        store.RemoveLineAt(100000);
        history.EndStep();
    }
    EXPECT_EQ(history.StepCount(), 10u);
    EXPECT_LT(history.MemoryUsed(), 10u * 1024);
    EXPECT_EQ(history.Start(), LineHistory::Beginning::Opened);

    // Two steps of 400 lines apart each: the second pushes out all before.
    for (const char* text : {"first", "second"}) {
        history.BeginStep(store, true);
        for (std::size_t i = 0; i < 400; ++i)
            store.SetText(i * 50, text);
        history.EndStep();
        EXPECT_LE(history.MemoryUsed(), 64u * 1024);
    }
    EXPECT_EQ(history.Start(), LineHistory::Beginning::Dropped);
    EXPECT_EQ(history.StepCount(), 1u);
    history.Undo(store, true);
    EXPECT_EQ(store.Text(0), "first");
    EXPECT_EQ(store.Text(399 * 50), "first");
    EXPECT_FALSE(history.CanUndo());
}

}  // namespace
