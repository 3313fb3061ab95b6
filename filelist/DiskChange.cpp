#include "filelist/DiskChange.h"

#include <algorithm>
#include <utility>

#include "filelist/ListContext.h"
#include "filelist/ListMessages.h"
#include "filelist/ListTarget.h"
#include "lists/ListLock.h"
#include "lists/ListWriter.h"
#include "lists/RecoveryCopy.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "platform/NameTally.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace filelist {

DiskChange::DiskChange(ui::Program& program, std::string command, std::string filesDone)
    : Program(program), Command(std::move(command)), FilesDone(std::move(filesDone))
{
}

void DiskChange::Add(ListTarget& window)
{
    if (std::find(Windows.begin(), Windows.end(), &window) == Windows.end())
        Windows.push_back(&window);
}

void DiskChange::Touched(std::string name)
{
    Files.push_back(std::move(name));
}

bool DiskChange::Run(const std::function<void()>& change)
{
    if (Windows.empty()) {
        change();
        return true;
    }
    lists::ListLockResult locked;
    if (!TakeLocks(locked) || !MayGoAhead())
        return false;
    // Until they are written the lists hold changes of their files: a
    // program ended meanwhile (a hangup during a question) keeps them.
    for (ListTarget* window : Windows)
        window->SetModified();
    change();
    // The lines of a change of files are not undone: they would no longer
    // name the files on disk.
    if (!Files.empty()) {
        for (ListTarget* window : Windows)
            window->EndHistoryAtFileChange(Command);
    }
    WriteLists(locked.Locks);
    return true;
}

bool DiskChange::TakeLocks(lists::ListLockResult& locked)
{
    std::vector<std::string> paths;
    for (const ListTarget* window : Windows) {
        // A directory that takes no new file takes no new list either: the
        // change would be done and its lists not written.
        const std::string refusal = platform::DirectoryRefusesNewFiles(lists::ListFileOnDisk(window->ListPath()));
        if (!refusal.empty()) {
            ShowListWarning(Program,
                            Command + " is not done: " + window->ListPath() + " cannot be saved: " + refusal + ".");
            return false;
        }
        paths.push_back(window->ListPath());
    }
    for (;;) {
        locked = lists::LockLists(paths, Windows.front()->Context().SavePatience);
        const std::string& path = paths[std::min(locked.List, paths.size() - 1)];
        switch (locked.Outcome) {
            case lists::ListLockOutcome::Taken: return true;
            case lists::ListLockOutcome::Busy:
            case lists::ListLockOutcome::BusyHere:
                if (!AskToTryAgain(Program, path, locked.Outcome == lists::ListLockOutcome::BusyHere))
                    return false;
                continue;
            case lists::ListLockOutcome::SameFile:
                ShowListError(Program, Command + " is not done: " + paths.front() + " and " + path +
                                           " are one list file on disk.");
                return false;
            case lists::ListLockOutcome::Failed:
                ShowListWarning(Program,
                                Command + " is not done: " + path + " cannot be saved: " + locked.Problem + ".");
                return false;
        }
    }
}

bool DiskChange::MayGoAhead()
{
    // Earlier changes would reach the disk unasked. They are asked about
    // first, so that entries taken in from the disk below, which the
    // sysop just agreed to, are never asked about as earlier changes.
    for (ListTarget* window : Windows) {
        if (!window->IsModified())
            continue;
        window->BringToFront();
        const std::string text = ListQuestion(
            window->ListPath(), "has changes not saved yet. " + Command + " saves them with it now. Go on?");
        if (ui::Ask(Program, text, ui::mfConfirmation | ui::mfYesButton | ui::mfNoButton) != ui::cmYes)
            return false;
    }
    // Someone else's save: the same lines, or entries added that the sysop
    // takes in, lose nothing; anything else goes only if the sysop says so.
    for (ListTarget* window : Windows) {
        if (!window->MayReplaceListOnDisk())
            return false;
    }
    return true;
}

void DiskChange::WriteLists(const lists::ListLocks& locks)
{
    for (ListTarget* window : Windows) {
        const lists::SaveResult saved = lists::SaveLockedList(window->Lines(), window->ListPath(), locks);
        // A failed save ends its notes with the failure, which the recovery
        // message below says in its own words.
        const std::size_t notes =
            saved.Written || saved.Messages.empty() ? saved.Messages.size() : saved.Messages.size() - 1;
        for (std::size_t i = 0; i < notes; ++i)
            ShowListWarning(Program, saved.Messages[i]);
        if (saved.Written)
            window->MarkSaved(saved.Version);
        else
            KeepInRecoveryCopy(*window, saved.Failure);
    }
}

void DiskChange::KeepInRecoveryCopy(ListTarget& window, const std::string& why)
{
    window.SetModified();
    const lists::RecoveryResult copy = lists::WriteRecoveryCopy(window.Lines(), window.ListPath());
    const std::string copyFailure = copy.Written ? std::string() : platform::LastErrorText();
    std::string text = window.ListPath() + " could not be saved (" + why + ").";
    if (!Files.empty())
        text += " The files " + FilesDone + ": " + platform::NamesForMessage(Files) + ".";
    if (copy.Written)
        text += " The list as it is now is kept in " + copy.Shown + " and in its window: save it with F2.";
    else
        text += " No recovery copy could be made (" + copyFailure +
                "): the list as it is now is only in its window; save it with F2.";
    ShowListWarning(Program, text);
}

}  // namespace filelist
