#include "filelist/InsertTextCommand.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "filelist/InsertModeDialog.h"
#include "filelist/ListContext.h"
#include "filelist/ListMessages.h"
#include "filelist/ListTarget.h"
#include "filelist/ListsOwnFiles.h"
#include "lists/LineStore.h"
#include "lists/ListFormat.h"
#include "platform/ByteFile.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "platform/TextReader.h"
#include "ui/Commands.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/Program.h"

namespace filelist {

namespace {

constexpr std::size_t CheckedBytes = 1000;
constexpr std::size_t MaxText = 255;
constexpr std::uint16_t InsertHistory = 1;

// Text is read from regular files only: a directory, device, FIFO or
// socket is refused before anything is opened.
bool IsNotRegular(const std::string& dosPath)
{
    const platform::FileKind kind = platform::StatusOf(dosPath).Kind;
    // Missing passes here, so that the attempt to open the file reports it.
    return kind != platform::FileKind::Regular && kind != platform::FileKind::Missing;
}

std::string WhyNotReadable(const std::string& dosPath)
{
    const platform::FileStatus status = platform::StatusOf(dosPath);
    if (status.Kind != platform::FileKind::Regular && status.Kind != platform::FileKind::Missing)
        return "it " + platform::NotPlainFileReason(status);
    return platform::LastErrorText();
}

// The total must not be zero; TextCheckQuestion returns before it gets here with no bytes. 25 of
// 1000 gives "2.50".
std::string Percent(std::size_t count, std::size_t total)
{
    char text[32];
    std::snprintf(text, sizeof text, "%4.2f", static_cast<double>(count) / static_cast<double>(total) * 100.0);
    return text;
}

// Description lines go after the current entry's last continuation line;
// anything else goes before the current line.
std::size_t InsertionPosition(const ListTarget& target)
{
    const lists::LineStore& store = target.Lines();
    const std::size_t current = static_cast<std::size_t>(target.CurrentLine());
    if (current < store.Count() && store.Kind(current) == lists::LineKind::FileEntry)
        return store.EntryBlockEnd(current);
    return std::min(current, store.Count());
}

// Outcome of one read. Rows can be filled in part when Failed or TooLong is set, so the flags must
// be looked at first; without Opened the rest keeps its defaults.
struct ReadText {
    std::vector<std::string> Rows;
    bool Opened = false;
    bool Failed = false;
    bool TooLong = false;
};

ReadText ReadRows(const std::string& name, bool asDescription, std::size_t room)
{
    ReadText result;
    std::optional<platform::TextReader> reader = platform::TextReader::Open(name);
    if (!reader)
        return result;
    result.Opened = true;
    const std::string indent = asDescription ? std::string(lists::ContinuationIndent, ' ') : std::string(" ");
    std::string line;
    while (reader->ReadLine(line, MaxText)) {
        if (result.Rows.size() == room) {
            result.TooLong = true;
            break;
        }
        std::string row = indent + line;
        if (row.size() > MaxText)
            row.resize(MaxText);
        result.Rows.push_back(std::move(row));
    }
    result.Failed = reader->Failed();
    return result;
}

void OfferToErase(ui::Program& program, const ListContext& context, const std::string& name)
{
    // The text may have come from a list's own file (the list itself, its
    // backup, a recovery copy): that is never offered for erasing.
    const std::optional<std::string> host = platform::ToHostPath(name);
    if (host && IsOwnFileOfAList(ListsOfTheRun(context), *host)) {
        ShowListWarning(program, name + " belongs to a list. It is not erased.");
        return;
    }
    if (ui::Ask(program, "Erase file from disk?", ui::mfConfirmation | ui::mfOKCancel) != ui::cmOK)
        return;
    // As DOS would, a read-only file stays.
    if (platform::StatusOf(name).ReadOnly) {
        ShowListWarning(program, name + " is read-only. It is not erased.");
        return;
    }
    if (!platform::EraseFile(name))
        ShowListWarning(program, name + " could not be erased (" + std::string(platform::LastErrorText()) + ").");
}

void InsertText(ListTarget& target, std::string name, bool named)
{
    ui::Program& program = target.Program();
    const lists::LineStore& store = target.Lines();
    const std::size_t position = InsertionPosition(target);
    std::uint16_t mode = ui::cmYes;
    if (!named) {
        mode = ChooseFileToInsert(program, name);
        if (mode != ui::cmYes && mode != ui::cmNo) {
            target.Redraw();
            return;
        }
    }
    const ReadText text = ReadRows(name, mode == ui::cmYes, lists::LineStore::MaxLines - store.Count());
    if (!text.Opened) {
        ShowListWarning(program, name + " cannot be opened: " + WhyNotReadable(name) + ".");
        return;
    }
    if (text.Failed) {
        ShowListWarning(program, "Error reading " + name + ". Nothing was inserted.");
        return;
    }
    if (text.TooLong) {
        ShowListWarning(program, name + " has more lines than the list has room for (" +
                                     ui::GroupDigits(lists::LineStore::MaxLines - store.Count()) +
                                     "). Nothing was inserted.");
        return;
    }
    const lists::LineKind kind = mode == ui::cmYes ? lists::LineKind::Continuation : lists::LineKind::Comment;
    std::vector<lists::LineStore::NewLine> lines;
    lines.reserve(text.Rows.size());
    for (const std::string& row : text.Rows)
        lines.push_back({row, kind});
    target.ChangeLines(ListChange::Lines, [&](lists::LineStore& changed) {
        changed.InsertLinesAt(position, std::move(lines));
        return true;
    });
    if (!named)  // a named file is the caller's, which removes it itself
        OfferToErase(program, target.Context(), name);
}

}  // namespace

std::optional<std::string> TextCheckQuestion(std::string_view firstBytes)
{
    const std::string_view bytes = firstBytes.substr(0, CheckedBytes);
    std::size_t control = 0;
    std::size_t high = 0;
    for (const char c : bytes) {
        const unsigned char code = static_cast<unsigned char>(c);
        if (code >= 128)
            ++high;
        else if (code < 32 && code != 10 && code != 13)
            ++control;
    }
    if (control + high == 0)
        return std::nullopt;
    return "Current file contains \xF1" + Percent(control, bytes.size()) + "% Non-Ascii and \xF1" +
           Percent(high, bytes.size()) + "% High-Ascii symbols. Continue with loading?";
}

std::uint16_t ChooseFileToInsert(ui::Program& program, std::string& name)
{
    const std::optional<std::string> chosen =
        ui::ExecuteFileDialog(program, "*.*", "Select file", "File to insert", InsertHistory);
    if (!chosen)
        return ui::cmCancel;
    name = *chosen;
    if (IsNotRegular(name)) {
        ShowListWarning(program, name + " cannot be opened: " + WhyNotReadable(name) + ".");
        return ui::cmCancel;
    }
    std::optional<platform::ByteFile> file = platform::ByteFile::Open(name, platform::ByteFile::Mode::Read);
    if (!file) {
        ShowListWarning(program, name + " cannot be found.");
        return ui::cmCancel;
    }
    std::string bytes(CheckedBytes, '\0');
    bytes.resize(file->Read(bytes.data(), bytes.size()));
    file->Close();
    if (bytes.empty()) {
        ShowListWarning(program, name + " is empty: there is nothing to insert.");
        return ui::cmCancel;
    }
    if (const std::optional<std::string> question = TextCheckQuestion(bytes)) {
        // Only Yes goes on: Escape leaves the file out, as No does.
        if (ui::Ask(program, *question, ui::mfWarning | ui::mfYesButton | ui::mfNoButton) != ui::cmYes)
            return ui::cmCancel;
    }
    return RunInsertModeDialog(program);
}

void InsertTextFromFile(ListTarget& target)
{
    InsertText(target, {}, false);
}

void InsertTextFromFile(ListTarget& target, std::string_view fileName)
{
    InsertText(target, std::string(fileName), true);
}

}  // namespace filelist
