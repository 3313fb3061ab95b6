#include "filelist/ClipboardCommands.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/ListContext.h"
#include "filelist/ListTarget.h"
#include "lists/DeleteMarked.h"
#include "lists/DirectoryScan.h"
#include "lists/ListFormat.h"
#include "lists/StringQueue.h"
#include "platform/AsciiText.h"
#include "platform/NameTally.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"

namespace filelist {

namespace {

// The 14 columns between a row's name field and its counter: "DD/MM/YY",
// the size figure and its unit, or the missing marker.
bool IsFileBlock(std::string_view block)
{
    if (block == "   <MISSING>  ")
        return true;
    if (block.size() != lists::FileBlockWidth)
        return false;
    for (const std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
        if (!platform::IsDigit(block[i]))
            return false;
    if (block[2] != '/' || block[5] != '/')
        return false;
    const std::string_view figure = block.substr(8, 4);
    const std::size_t first = figure.find_first_not_of(' ');
    if (first == std::string_view::npos ||
        !std::all_of(figure.begin() + static_cast<std::ptrdiff_t>(first), figure.end(), platform::IsDigit))
        return false;
    return (block[12] == 'k' || block[12] == 'M' || block[12] == 'G') && block[13] == ' ';
}

// A copied row turned back into the line the list file holds, so that the
// reader's rules can build it anew: a file entry loses its old date and size
// (they would stand between the name and the counter). Any other row stays
// as it is, so a comment is never cut.
std::string ListLineOfRow(std::string_view row)
{
    const std::string_view name = lists::RowName(row);
    if (row.empty() || row.front() == ' ' || name.empty())
        return std::string(row);
    const std::size_t field = lists::NameFieldWidth(name.size());
    if (row.size() < field + lists::FileBlockWidth || !IsFileBlock(row.substr(field, lists::FileBlockWidth)))
        return std::string(row);
    std::string line(row);
    line.erase(field, lists::FileBlockWidth);
    return line;
}

struct CopyCount {
    int Copied = 0;
    int Marked = 0;
};

CopyCount CopyMarked(const ListTarget& target)
{
    lists::StringQueue& clipboard = target.Context().Clipboard;
    // A new queue also clears the status that an earlier overflow left, which
    // would otherwise refuse every later string.
    clipboard = lists::StringQueue(clipboard.BlockSize());
    const lists::LineStore& store = target.Lines();
    CopyCount count;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if (!store.IsMarked(i))
            continue;
        ++count.Marked;
        clipboard.PutString(store.Text(i));
        if (clipboard.Status() == lists::StringQueue::StatusOk)
            ++count.Copied;
    }
    return count;
}

// The focus goes to `line`, the view scrolled just enough to show it.
void FocusLine(ListTarget& target, int line)
{
    int top = target.Focus().TopLine;
    if (line < top)
        top = line;
    else if (line >= top + target.VisibleRows())
        top = line - target.VisibleRows() + 1;
    target.SetFocus({top, line - top});
}

// Takes the clipboard's lines into the store at `position`, rebuilt by the
// reader's rules; false, with the clipboard as it was, when they do not fit.
bool InsertClipboard(const ListTarget& target, lists::LineStore& store, std::size_t position)
{
    lists::StringQueue& clipboard = target.Context().Clipboard;
    std::vector<std::string> texts = clipboard.TakeAll();
    if (store.Count() + texts.size() > lists::LineStore::MaxLines) {
        clipboard = lists::StringQueue(clipboard.BlockSize());
        for (const std::string& text : texts)
            clipboard.PutString(text);
        ui::ShowWarning(target.Program(),
                        "The list has room for " +
                            platform::CountOf(lists::LineStore::MaxLines - store.Count(), "more line", "more lines") +
                            ", the clipboard holds " + std::to_string(texts.size()) + ". Nothing was pasted.");
        return false;
    }
    // Only the names pasted are looked up, each once, not the whole directory.
    std::map<std::string, std::optional<lists::DirectoryEntry>, std::less<>> files;
    const lists::FileLookup lookup = [&](std::string_view name) -> const lists::DirectoryEntry* {
        auto found = files.find(name);
        if (found == files.end())
            found = files.emplace(std::string(name), lists::LookUpFile(target.FileDirectory(), name)).first;
        return found->second ? &*found->second : nullptr;
    };
    lists::ReaderState state = lists::ReaderState::OutsideEntry;
    position = std::min(position, store.Count());
    std::vector<lists::LineStore::NewLine> lines;
    lines.reserve(texts.size());
    for (const std::string& text : texts) {
        lists::ListRow row = lists::BuildListRow(ListLineOfRow(text), state, lookup);
        lines.push_back({std::move(row.Text), row.Kind});
    }
    store.InsertLinesAt(position, std::move(lines));
    return true;
}

}  // namespace

void CopyLines(ListTarget& target)
{
    const CopyCount count = CopyMarked(target);
    if (count.Copied < count.Marked)
        ui::ShowWarning(target.Program(), "The clipboard is full: only " + std::to_string(count.Copied) + " of " +
                                              std::to_string(count.Marked) + " marked lines were copied.");
}

void PasteLinesAt(ListTarget& target, std::size_t position)
{
    target.ChangeLines(ListChange::Lines,
                       [&](lists::LineStore& store) { return InsertClipboard(target, store, position); });
}

void PasteLines(ListTarget& target)
{
    PasteLinesAt(target, static_cast<std::size_t>(target.CurrentLine()));
}

void MoveMarkedLines(ListTarget& target)
{
    const lists::LineStore& store = target.Lines();
    const int current = target.CurrentLine();
    std::size_t marked = 0;
    int markedUpToCurrent = 0;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if (!store.IsMarked(i))
            continue;
        ++marked;
        if (static_cast<int>(i) <= current)
            ++markedUpToCurrent;
    }
    // When every line goes, the list keeps one empty line below the block.
    const std::size_t left = std::max<std::size_t>(store.Count() - marked, 1);
    if (left + marked > lists::LineStore::MaxLines) {
        ui::ShowWarning(target.Program(), "The list would pass " + ui::GroupDigits(lists::LineStore::MaxLines) +
                                              " lines. Nothing was moved.");
        return;
    }
    const CopyCount count = CopyMarked(target);
    if (count.Copied < count.Marked) {
        ui::ShowWarning(target.Program(), "The marked lines do not fit the clipboard (" + std::to_string(count.Copied) +
                                              " of " + std::to_string(count.Marked) + "). Nothing was moved.");
        return;
    }
    // The block leaves and comes back in one change of the list.
    target.ChangeLines(ListChange::Lines, [&](lists::LineStore& lines) {
        lists::DeleteMarkedLines(lines, false, lists::ListedFiles{});
        const int position = std::clamp(current - markedUpToCurrent, 0, static_cast<int>(lines.Count()));
        InsertClipboard(target, lines, static_cast<std::size_t>(position));
        FocusLine(target, position);
        return true;
    });
}

}  // namespace filelist
