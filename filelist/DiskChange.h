#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lists {
class ListLocks;
struct ListLockResult;
}  // namespace lists

namespace ui {
class Program;
}

namespace filelist {

class ListTarget;

// One list command's change of files on disk, done together with the lists
// that name them: a command that erases, moves or renames files writes
// every list it changes at once, so that the lists on disk name the files
// as the command left them, whatever the sysop answers later. The order
// is kept here, for every such command: the lists' locks are taken (in one
// fixed order) and their checks made, each refusal or No leaving files and
// lines alone; a list with changes not yet saved is named and the sysop
// asked (they are saved with it); a list someone else saved meanwhile is
// asked about as F2 asks (entries only added there may be taken into the
// lines first, and are then written with the change; a Cancel of a later
// list leaves them in the window, unsaved); only then do the files and the
// lines change, and the lists are written under the same locks. A list that
// cannot be written then is kept in a recovery copy, and one message names
// it, the copy and the files concerned; its window keeps the lines and
// stays changed. The command that runs it owns it for that one run, inside
// the windows' ChangeLines: their lines, written here, stay unmodified.
class DiskChange {
public:
    // `command` names the command in its messages ("Delete marked lines");
    // `filesDone` says what became of the files ("erased").
    DiskChange(ui::Program& program, std::string command, std::string filesDone);

    // A list the change writes; a window given twice is written once.
    void Add(ListTarget& window);
    // A file the change acted on, named when a list cannot be written.
    void Touched(std::string name);

    // Takes the locks and asks; when nothing refused, runs `change`, which
    // changes the files and then the lines of the windows added, and
    // writes their lists. False, with nothing changed, when it was refused.
    bool Run(const std::function<void()>& change);

private:
    bool TakeLocks(lists::ListLockResult& locked);
    bool MayGoAhead();
    void WriteLists(const lists::ListLocks& locks);
    void KeepInRecoveryCopy(ListTarget& window, const std::string& why);

    ui::Program& Program;
    std::string Command;
    std::string FilesDone;
    std::vector<ListTarget*> Windows;
    std::vector<std::string> Files;
};

}  // namespace filelist
