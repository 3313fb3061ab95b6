#include "filelist/EditLineCommand.h"

#include <algorithm>

#include "filelist/DiskChange.h"
#include "filelist/EditCommentDialog.h"
#include "filelist/FileDescriptionDialog.h"
#include "filelist/ListMessages.h"
#include "filelist/ListTarget.h"
#include "lists/DirectoryScan.h"
#include "lists/ListOwnFiles.h"
#include "platform/AsciiText.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/Program.h"

namespace filelist {

namespace {

constexpr std::string_view LineBreak = "\r\n";

// The counter's "[" stands right after the name field and the 14 columns
// of date and size (column 28 for a name of up to 12 characters).
std::size_t CounterColumn(std::string_view row)
{
    return lists::NameFieldWidth(lists::RowName(row).size()) + lists::FileBlockWidth;
}

// "[dd]" gives dd and "[d]" gives d; any other bracket, or none, reads as 0.
std::uint8_t CounterOf(std::string_view tail)
{
    using platform::IsDigit;
    if (tail.size() >= 4 && tail[0] == '[' && IsDigit(tail[1]) && IsDigit(tail[2]) && tail[3] == ']')
        return static_cast<std::uint8_t>((tail[1] - '0') * 10 + (tail[2] - '0'));
    if (tail.size() >= 3 && tail[0] == '[' && IsDigit(tail[1]) && tail[2] == ']')
        return static_cast<std::uint8_t>(tail[1] - '0');
    return 0;
}

// The counter as the row holds it ("[7]", "[07]"), when the row has one that
// reads as a number; an entry whose counter was not edited keeps it so.
std::string CounterToken(std::string_view row)
{
    const std::string_view tail = row.substr(std::min(CounterColumn(row), row.size()));
    const std::size_t close = tail.find(']');
    if (tail.empty() || tail.front() != '[' || close == std::string_view::npos || close > 3)
        return {};
    const std::string_view token = tail.substr(0, close + 1);
    const bool digits = std::all_of(token.begin() + 1, token.end() - 1, platform::IsDigit) && token.size() > 2;
    return digits ? std::string(token) : std::string{};
}

// The description after the counter: after its "]" and the blank behind
// it. Text that holds no closed bracket there is all description, so an
// odd counter never takes description text with it.
std::string_view DescriptionOf(std::string_view tail)
{
    if (tail.empty() || tail.front() != '[')
        return tail;
    const std::size_t close = tail.find(']');
    if (close == std::string_view::npos)
        return tail;
    std::string_view rest = tail.substr(close + 1);
    if (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    return rest;
}

// A continuation row's text: the row without its indent of 32 blanks (or
// of fewer, when it has lost some).
std::string_view ContinuationText(std::string_view row)
{
    const std::size_t text = std::min(row.find_first_not_of(' '), lists::ContinuationIndent);
    return row.substr(std::min(text, row.size()));
}

// The lines of a description: split at each CR (a LF right after it goes
// with it); an empty text after the last break gives no line.
std::vector<std::string_view> DescriptionLines(std::string_view description)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = description.find('\r', start);
        if (cr == std::string_view::npos) {
            if (start < description.size() || lines.empty())
                lines.push_back(description.substr(start));
            return lines;
        }
        lines.push_back(description.substr(start, cr - start));
        start = cr + 1;
        if (start < description.size() && description[start] == '\n')
            ++start;
    }
}

bool WouldPassCapacity(const lists::LineStore& store, std::size_t first, std::size_t newRows)
{
    const std::size_t oldRows = store.EntryBlockEnd(first) - first;
    return store.Count() - oldRows + newRows > lists::LineStore::MaxLines;
}

// Comments are stored with a leading blank so that the reader never takes
// them for entries; the dialog shows them without it.
bool EditComment(ui::Program& program, lists::LineStore& store, std::size_t i)
{
    std::string text = store.Text(i);
    if (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    if (text.size() > static_cast<std::size_t>(CommentLength)) {
        ui::ShowWarning(program, "This comment is longer than 78 characters and cannot be edited here.");
        return false;
    }
    RunEditCommentDialog(program, text);
    store.SetText(i, " " + text);
    store.SetKind(i, lists::LineKind::Comment);
    store.SetMark(i, false);
    return true;
}

// The name the entry keeps: the new one when its file could be renamed to
// it inside the area's directory, else the old one (with the message).
// Only a regular file is renamed; a directory, dot-file, device, FIFO or
// socket keeps its name.
std::string RenamedTo(ui::Program& program, const std::string& oldName, const std::string& newName,
                      std::string_view fileDirectory)
{
    if (newName == oldName)
        return oldName;
    const std::string directory(fileDirectory);
    const std::string refused =
        platform::IsPlainFileName(oldName) ? platform::NotPlainFileReason(platform::StatusOf(directory + oldName)) : "";
    if (!refused.empty()) {
        ShowListWarning(program, oldName + " " + refused + ". The name will not be changed.");
        return oldName;
    }
    std::string reason;
    if (IsAcceptableFileName(newName) && platform::IsPlainFileName(oldName)) {
        if (platform::RenameFile(directory + oldName, directory + newName))
            return newName;
        reason = " (" + std::string(platform::LastErrorText()) + ")";
    }
    ShowListWarning(program,
                    "Error renaming " + oldName + " to " + newName + reason + ". The name will not be changed.");
    return oldName;
}

// What the dialog's name field shows of a name: no more than it holds.
std::string ShownName(const std::string& name)
{
    return name.substr(0, std::min(name.size(), DescriptionNameLength));
}

// Why the entry's file may not be renamed from `oldName` to `newName` when
// the list lies among the area's files: one of the names is one of the
// list's own files. "" when it may be.
std::string OwnFileRefusal(const std::string& oldName, const std::string& newName, const EntryFiles& files)
{
    const lists::ListOwnFile from = lists::OwnFileOfListIn(oldName, files.FileDirectory, files.ListPath);
    if (from != lists::ListOwnFile::None)
        return oldName + " is " + lists::OwnFileWords(from, files.ListPath);
    const lists::ListOwnFile to = lists::OwnFileOfListIn(newName, files.FileDirectory, files.ListPath);
    if (to != lists::ListOwnFile::None)
        return newName + " is the name of " + lists::OwnFileWords(to, files.ListPath);
    return "";
}

// Whether the rename will change the disk: the old name is a plain regular
// file of the area and the new one can take its place. Where it cannot,
// RenamedTo says why without touching anything.
bool WillRename(const std::string& oldName, const std::string& newName, std::string_view fileDirectory)
{
    if (!platform::IsPlainFileName(oldName) || !IsAcceptableFileName(newName))
        return false;
    const std::string directory(fileDirectory);
    const platform::FileStatus old = platform::StatusOf(directory + oldName);
    if (old.Kind != platform::FileKind::Regular || !platform::NotPlainFileReason(old).empty())
        return false;
    return platform::SameIgnoringAsciiCase(oldName, newName) ||
           platform::StatusOf(directory + newName).Kind == platform::FileKind::Missing;
}

// The entry as the sysop left the dialog, to be put in place of the old one.
struct EditedEntry {
    std::string OldName;
    std::string Name;
    std::uint8_t Counter = 0;
    std::string Description;
    std::string CounterToken;  // the row's own counter when it was not edited
};

// Rebuilds the entry block at `first` under the name `kept`, with the date
// and size of its file under that name.
void RebuildEntry(lists::LineStore& store, std::size_t first, const EditedEntry& edit, const std::string& kept,
                  std::string_view fileDirectory)
{
    const bool unreadable = !platform::DirectoryProblem(fileDirectory).empty();
    // One name is looked up, not the whole directory.
    const std::optional<lists::DirectoryEntry> file =
        unreadable ? std::nullopt : lists::LookUpFile(fileDirectory, kept);
    std::vector<lists::ListRow> rows =
        EntryRows(kept, edit.Counter, file ? &*file : nullptr, edit.Description, edit.CounterToken);
    if (unreadable)
        rows.front().Text = lists::UnknownRow(rows.front().Text);
    ReplaceEntryBlock(store, first, rows);
}

// Puts the edited entry in place; a new name renames its file first, in one
// step with the list on disk where the rename changes the disk. False when
// that step was refused and nothing changed.
bool ApplyEntryEdit(ui::Program& program, lists::LineStore& store, std::size_t first, const EditedEntry& edit,
                    const EntryFiles& place)
{
    const auto rebuildAs = [&](const std::string& kept) {
        RebuildEntry(store, first, edit, kept, place.FileDirectory);
    };
    if (edit.Name == edit.OldName) {
        rebuildAs(edit.OldName);
        return true;
    }
    if (const std::string refusal = OwnFileRefusal(edit.OldName, edit.Name, place); !refusal.empty()) {
        ShowListWarning(program, refusal + ". The name will not be changed.");
        rebuildAs(edit.OldName);
        return true;
    }
    const auto renameAndRebuild = [&] { rebuildAs(RenamedTo(program, edit.OldName, edit.Name, place.FileDirectory)); };
    if (!place.InOneStep || !WillRename(edit.OldName, edit.Name, place.FileDirectory)) {
        renameAndRebuild();
        return true;
    }
    if (place.InOneStep(edit.OldName, edit.Name, renameAndRebuild))
        return true;
    ui::ShowWarning(program,
                    "Nothing was renamed or changed. The dialog shows your edit again: keep the old name to change "
                    "only the entry, or Cancel.");
    return false;
}

bool EditEntry(ui::Program& program, lists::LineStore& store, std::size_t i, const EntryFiles& place)
{
    EntryFields fields = GatherEntry(store, i);
    if (fields.Truncated)
        ui::ShowWarning(program,
                        "The description of this file is longer than 1000 characters: it will be cut to 1000.");
    std::string name = ShownName(fields.Name);
    std::uint8_t counter = fields.Counter;
    std::string description = fields.Description;
    // A rename refused in its one step (a question answered No, a busy
    // list) brings the dialog back with what the sysop typed, so no typed
    // work is lost to the question.
    for (;;) {
        if (RunFileDescriptionDialog(program, name, counter, description) != ui::cmOK)
            return false;
        // A name longer than the field comes back cut: only a name the sysop
        // edited renames the file.
        const bool nameEdited = name != ShownName(fields.Name);
        const bool counterEdited = counter != fields.Counter;
        if (!nameEdited && !counterEdited && description == fields.Description)
            return false;
        // Settled before anything changes, so a refusal leaves file and list alone.
        if (WouldPassCapacity(store, i, DescriptionLines(description).size())) {
            ui::ShowWarning(program, "The list cannot hold more than " + ui::GroupDigits(lists::LineStore::MaxLines) +
                                         " lines. The entry is left as it was.");
            return false;
        }
        const EditedEntry edit{fields.Name, nameEdited ? name : fields.Name, counter, description,
                               counterEdited ? std::string{} : CounterToken(store.Text(i))};
        if (ApplyEntryEdit(program, store, i, edit, place))
            return true;
    }
}

}  // namespace

EntryFields GatherEntry(const lists::LineStore& store, std::size_t first)
{
    const std::string& row = store.Text(first);
    EntryFields fields;
    fields.Name = std::string(lists::RowName(row));
    const std::size_t counterAt = std::min(CounterColumn(row), row.size());
    const std::string_view tail = std::string_view(row).substr(counterAt);
    fields.Counter = CounterOf(tail);
    fields.Description = std::string(DescriptionOf(tail));
    for (std::size_t j = first + 1; j < store.Count() && store.Kind(j) == lists::LineKind::Continuation; ++j) {
        const std::string_view text = ContinuationText(store.Text(j));
        if (fields.Description.size() + LineBreak.size() + text.size() > MaxDescription) {
            fields.Truncated = true;
            break;
        }
        fields.Description += LineBreak;
        fields.Description += text;
    }
    return fields;
}

std::vector<lists::ListRow> EntryRows(std::string_view name, std::uint8_t counter, const lists::DirectoryEntry* file,
                                      std::string_view description, std::string_view counterToken)
{
    const std::string counterText =
        counterToken.empty() ? "[" + platform::TwoDigits(counter) + "]" : std::string(counterToken);
    const std::string head =
        (file ? lists::FoundPrefix(name, file->Time, file->Size) : lists::MissingPrefix(name)) + counterText + " ";
    std::vector<lists::ListRow> rows;
    for (const std::string_view line : DescriptionLines(description)) {
        // Lines are kept whole, as the reader keeps them: a line longer than
        // the editor makes can only have come from the list itself.
        std::string text = (rows.empty() ? head : std::string(lists::ContinuationIndent, ' ')) + std::string(line);
        const lists::LineKind kind = text.front() == ' ' ? lists::LineKind::Continuation : lists::LineKind::FileEntry;
        rows.push_back({std::move(text), kind});
    }
    return rows;
}

bool ReplaceEntryBlock(lists::LineStore& store, std::size_t first, const std::vector<lists::ListRow>& rows)
{
    if (rows.empty() || WouldPassCapacity(store, first, rows.size()))
        return false;
    const std::size_t oldRows = store.EntryBlockEnd(first) - first;
    // The store never gives up its last line; when the block is the whole
    // list that line stays until the new rows are in, and goes then.
    bool strayLine = false;
    for (std::size_t k = 0; k < oldRows; ++k) {
        if (store.Count() == 1) {
            strayLine = true;
            break;
        }
        store.RemoveLineAt(first);
    }
    for (std::size_t k = 0; k < rows.size(); ++k)
        store.InsertLineAt(first + k, rows[k].Text, rows[k].Kind);
    if (strayLine)
        store.RemoveLineAt(first + rows.size());
    return true;
}

bool IsAcceptableFileName(std::string_view name)
{
    // DOS never lets a name hold a wildcard; here one would make the file
    // hard to find again.
    return platform::IsPlainFileName(name) && lists::CanStandInListLine(name) &&
           name.find_first_of("*?") == std::string_view::npos;
}

bool EditStoreLine(ui::Program& program, lists::LineStore& store, std::size_t line, const EntryFiles& files)
{
    if (store.Count() == 0)
        return false;
    const std::size_t owner = store.OwningLine(std::min(line, store.Count() - 1));
    // An entry row that has lost its text names no file: it is an empty line.
    if (store.Kind(owner) != lists::LineKind::FileEntry || lists::RowName(store.Text(owner)).empty())
        return EditComment(program, store, owner);
    return EditEntry(program, store, owner, files);
}

bool EditStoreLine(ui::Program& program, lists::LineStore& store, std::size_t line, std::string_view fileDirectory)
{
    return EditStoreLine(program, store, line, EntryFiles{fileDirectory, {}, {}});
}

void EditLine(ListTarget& target)
{
    ui::Program& program = target.Program();
    const auto line = static_cast<std::size_t>(target.CurrentLine());
    // A rename is saved with the list at once (in the same change, which
    // then leaves the list unmodified), but for what its save could not write.
    const EntryFiles files{target.FileDirectory(), target.ListPath(),
                           [&](std::string_view from, std::string_view to, const std::function<void()>& apply) {
                               DiskChange change(program, "Edit line", "renamed");
                               change.Add(target);
                               change.Touched(std::string(from) + " to " + std::string(to));
                               return change.Run(apply);
                           }};
    target.ChangeLines(ListChange::Lines,
                       [&](lists::LineStore& store) { return EditStoreLine(program, store, line, files); });
}

}  // namespace filelist
