#include "widgets/EditorUpdates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace widgets {
namespace {

class RecordingSink : public EditorUpdateSink {
public:
    void ApplyEditorUpdate(std::uint8_t flags) override { Applied.push_back(flags); }
    std::vector<std::uint8_t> Applied;
};

TEST(EditorUpdates, AppliesAtOnceWhenUnlockedAndOnceAtTheOutermostUnlock)
{
    RecordingSink sink;
    EditorUpdates updates;
    updates.SetSink(&sink);
    updates.RequestUpdate(updateflag::Row);
    EXPECT_EQ(sink.Applied, std::vector<std::uint8_t>{updateflag::Row});

    sink.Applied.clear();
    updates.BeginUpdate();
    updates.BeginUpdate();
    updates.RequestUpdate(updateflag::Cursor);
    updates.RequestUpdate(updateflag::Row);
    updates.EndUpdate();
    EXPECT_TRUE(sink.Applied.empty());  // still locked once
    updates.RequestUpdate(updateflag::View);
    updates.EndUpdate();
    EXPECT_EQ(sink.Applied, std::vector<std::uint8_t>{updateflag::Cursor | updateflag::Row | updateflag::View});
    EXPECT_EQ(updates.GetLock(), 0);
}

TEST(EditorUpdates, NothingPendingNothingApplied)
{
    RecordingSink sink;
    EditorUpdates updates;
    updates.SetSink(&sink);
    updates.BeginUpdate();
    updates.EndUpdate();
    updates.EndUpdate();  // one unlock too many is ignored
    EXPECT_EQ(updates.GetLock(), 0);
    EXPECT_TRUE(sink.Applied.empty());
    updates.BeginUpdate();
    updates.RequestUpdate(updateflag::Row);
    updates.SetSink(nullptr);  // the view went away: the work is dropped, not sent
    updates.EndUpdate();
    EXPECT_TRUE(sink.Applied.empty());
}

}  // namespace
}  // namespace widgets
