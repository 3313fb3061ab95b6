#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "ListOpsHarness.h"
#include "filelist/DeleteMarkedCommand.h"
#include "filelist/EditLineCommand.h"
#include "filelist/FileListWindow.h"
#include "filelist/MoveToOtherCommand.h"
#include "ui/Keys.h"

namespace listops {

// Games on C:\FILES\ lists A.ZIP and B.ZIP (both on disk); Other on
// D:\OTHER\ lists OLD.ZIP.
struct OneStepAreas {
    OneStepAreas()
    {
        Games = Ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
        Other = Ops.AddArea("Other", "D:\\OTHER\\", "d/OTHER");
        Ops.WriteList(Games, "A.ZIP first\r\n+its line\r\nB.ZIP second\r\n\r\n");
        Ops.WriteList(Other, "OLD.ZIP old\r\n\r\n");
        Ops.Root.Write("c/FILES/A.ZIP", "a");
        Ops.Root.Write("c/FILES/B.ZIP", "b");
    }
    std::string List(int area) const { return Ops.Root.Read("c/LISTS/AREA" + std::to_string(area) + ".BBS"); }
    std::string ListPath(int area) const { return "C:\\LISTS\\AREA" + std::to_string(area) + ".BBS"; }
    ListOps Ops;
    int Games = 0;
    int Other = 0;
};

// The three commands that change files on disk and write their lists in
// the same step, each on Games' A.ZIP (marked first, or under the cursor)
// and each scripted up to the point where the step takes its locks; `then`
// is pushed as the answers that follow.
struct OneStepCommand {
    const char* Name;
    bool Marks;
    std::function<void(OneStepAreas&, filelist::FileListWindow&, const std::function<void()>& then)> Run;
};

inline const OneStepCommand OneStepCommands[] = {
    {"Delete marked", true,
     [](OneStepAreas& f, filelist::FileListWindow& window, const std::function<void()>& then) {
         f.Ops.Answer(ui::kbAltY);  // also from disk
         then();
         filelist::RunDeleteMarked(window, true);
     }},
    {"Move", true,
     [](OneStepAreas& f, filelist::FileListWindow& window, const std::function<void()>& then) {
         then();
         filelist::MoveMarkedToArea(window, f.Other);
     }},
    {"Rename", false,
     [](OneStepAreas& f, filelist::FileListWindow& window, const std::function<void()>& then) {
         f.Ops.Screen.PushKey(ui::kbShiftTab);
         f.Ops.Screen.PushKey(ui::kbShiftTab);
         f.Ops.Screen.PushText("NEW.ZIP");
         f.Ops.Screen.PushKey(ui::kbAltK);
         then();
         filelist::EditLine(window);
     }},
};

inline const OneStepCommand& OneStepCommandNamed(std::string_view name)
{
    return *std::find_if(std::begin(OneStepCommands), std::end(OneStepCommands),
                         [&](const OneStepCommand& command) { return command.Name == name; });
}

}  // namespace listops
