#include "filelist/ListCommands.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "ListWindowFixture.h"
#include "commands/Commands.h"
#include "filelist/ListTarget.h"

namespace filelist {
namespace {

TEST(ListCommands, EveryRowHasItsOwnCommandKeyMenuAndHandler)
{
    std::set<std::uint16_t> commands;
    std::set<std::uint16_t> keys;
    std::set<int> helpPlaces;
    for (const ListCommand& row : ListCommands()) {
        SCOPED_TRACE(std::string(row.MenuText));
        EXPECT_TRUE(commands.insert(row.Command).second) << "a command in two rows";
        if (row.Key != 0) {
            EXPECT_TRUE(keys.insert(row.Key).second) << "a key in two rows";
            EXPECT_FALSE(row.KeyText.empty());
        }
        EXPECT_NE(row.Menus, 0) << "in no menu";
        EXPECT_NE(row.MenuText.find('~'), std::string_view::npos) << "no hot letter";
        EXPECT_NE(row.Run, nullptr);
        EXPECT_EQ(FindListCommand(row.Command), &row);
        if (!row.Help.empty()) {
            EXPECT_TRUE(helpPlaces.insert(row.HelpPlace).second) << "two lines in one place of F1";
        }
        // A row without a key must say in F1 how it is reached.
        if (!row.Help.empty() && row.Key == 0) {
            EXPECT_FALSE(row.HelpKeys.empty());
        }
    }
    EXPECT_EQ(FindListCommand(commands::cmAbout), nullptr);
    EXPECT_EQ(FindListCommand(commands::cmCloseList), nullptr);  // the application's closing rule routes it
}

// The dispatch runs exactly the row of the command, on the target it is
// given; any other command is left alone.
TEST(ListCommands, DispatchRunsTheRowOfTheCommandOnTheTarget)
{
    constexpr std::array Table = {
        ListCommand{1, listmenu::List, true, "~O~ne", 0, "", "", "", false, "", 0,
                    [](ListTarget& target) { target.SetModified(true); }},
        ListCommand{2, listmenu::List, false, "~T~wo", 0, "", "", "", false, "", 0,
                    [](ListTarget& target) {
                        target.ChangeLines(ListChange::Marks, [](lists::LineStore& store) {
                            store.SetMark(0, true);
                            return true;
                        });
                    }},
    };
    tests::ListWindowFixture f;
    f.AddArea("A");
    f.Dir.Write("FILES.BBS", " one\r\n two\r\n");
    FileListWindow& window = f.Open();
    EXPECT_TRUE(RunListCommand(2, window, Table));
    EXPECT_TRUE(window.Lines().IsMarked(0));
    EXPECT_FALSE(window.IsModified());  // marks are not saved
    EXPECT_FALSE(RunListCommand(3, window, Table));
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(RunListCommand(1, window, Table));
    EXPECT_TRUE(window.IsModified());
}

// F1 names each command by its menu's key text, a row that joins the line
// before adds its key there, and the lines come by their place.
TEST(ListCommands, HelpLinesComeFromTheRowsInTheirPlaces)
{
    const struct {
        const char* KeyText;
        const char* Name;
    } keys[] = {{"@A", "Alt-A"},
                {"^Ins", "Ctrl-Ins"},
                {"\x18"
                 "F7",
                 "Shift-F7"},
                {"F4", "F4"},
                {"Enter", "Enter"}};
    for (const auto& key : keys)
        EXPECT_EQ(HelpKeyName(key.KeyText), key.Name);

    constexpr std::array Table = {
        ListCommand{1, listmenu::List, true, "~A~", 0, "F2", "", "", false, "", 0, nullptr},
        ListCommand{2, listmenu::List, false, "~B~", 0, "@B", "", "second", false, "", 2, nullptr},
        ListCommand{3, listmenu::List, false, "~C~", 0, "^C", "", "", true, "", 0, nullptr},
        ListCommand{4, listmenu::List, false, "~D~", 0, "", "", "first", false, "Alt-L D", 1, nullptr},
        ListCommand{5, listmenu::List, false, "~E~", 0,
                    "\x18"
                    "E",
                    "", "", true, "", 0, nullptr},
    };
    EXPECT_EQ(ListCommandHelp(Table),
              (std::vector<HelpLine>{{"Alt-L D, Shift-E", "first"}, {"Alt-B, Ctrl-C", "second"}}));
}

}  // namespace
}  // namespace filelist
