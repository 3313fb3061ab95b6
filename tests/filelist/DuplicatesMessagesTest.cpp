#include <gtest/gtest.h>

#include <string>

#include "ListOpsHarness.h"
#include "areas/FileArea.h"
#include "filelist/DuplicatesDialog.h"
#include "ui/Keys.h"

namespace {

using listops::ListOps;

// The areas whose files cannot be read are named, not only counted; the
// area of the window itself ends the search with its reason.
TEST(DuplicatesMessages, NameTheAreasThatCouldNotBeSearched)
{
    const karvo::test::ScopedEnv unmapped("KARVO_DRIVE_Q", nullptr);
    ListOps ops;
    const int games = ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
    ops.WriteList(games, "A.ZIP first\r\n\r\n");
    ops.Root.Write("c/FILES/A.ZIP", "x");
    for (const char* name : {"Far", "Farther"}) {
        ops.Areas.Add(
            areas::FileArea(name, std::string("Q:\\") + name + "\\", std::string("C:\\LISTS\\") + name + ".BBS"));
        ops.Root.Write(std::string("c/LISTS/") + name + ".BBS", "A.ZIP elsewhere\r\n\r\n");
    }
    filelist::FileListWindow& window = ops.Open(games);
    ops.Answer(ui::kbEnter);
    ops.Answer(ui::kbEnter);
    filelist::ShowDuplicates(window);
    EXPECT_TRUE(ops.App.Saw("2 areas could not be searched: Far and Farther."));
    EXPECT_TRUE(ops.App.Saw("No duplicates of this area were found."));

    const int gone = static_cast<int>(ops.Areas.Count());
    ops.Areas.Add(areas::FileArea("Gone", "Q:\\GONE\\", "C:\\LISTS\\AREA0.BBS"));
    ops.Answer(ui::kbEnter);
    filelist::FileListWindow& far = ops.Open(gone);
    ops.Answer(ui::kbEnter);
    filelist::ShowDuplicates(far);
    EXPECT_TRUE(
        ops.App.Saw("The duplicates of C:\\LISTS\\AREA0.BBS cannot be looked for: the file directory "
                    "Q:\\GONE\\ cannot be read: Invalid drive Q: (KARVO_DRIVE_Q is not set)."));
}

}  // namespace
