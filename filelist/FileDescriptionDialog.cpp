#include "filelist/FileDescriptionDialog.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "commands/Commands.h"
#include "filelist/DiscardQuestion.h"
#include "filelist/EditCommentDialog.h"
#include "lists/ListFormat.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/InputLine.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/StaticText.h"
#include "widgets/DescriptionEditor.h"
#include "widgets/NumericInputLine.h"

namespace filelist {

namespace {

// The description starts in column 32 of a list line, so a margin of 46
// fills the 78 columns a list line shows on the BBS, like a comment.
constexpr int RightMargin = CommentLength - static_cast<int>(lists::ContinuationIndent);
static_assert(RightMargin == 46);

// The longest description line the rows keep whole: a row is at most
// MaxRowLength long and its description starts after the name field, the
// date and size, and "[dd] " (continuation rows: after the indent).
std::size_t LineRoom(std::size_t line, std::string_view name)
{
    const std::size_t start =
        line == 0 ? lists::NameFieldWidth(name.size()) + lists::FileBlockWidth + 5 : lists::ContinuationIndent;
    return lists::MaxRowLength - start;
}

}  // namespace

FileDescriptionDialog::FileDescriptionDialog() : ui::Dialog(ui::Rect(0, 0, 66, 13), "File description")
{
    SetOptions(Options() | ui::option::Centered);
    SetHelpContext(commands::hcFileDescription);
    Name = &Insert(std::make_unique<ui::InputLine>(ui::Rect(18, 2, 32, 3), static_cast<int>(DescriptionNameLength)));
    Insert(std::make_unique<ui::Label>(ui::Rect(1, 2, 10, 3), "Filename", Name));
    Counter = &Insert(std::make_unique<widgets::NumericInputLine>(
        ui::Rect(18, 3, 22, 4), 2, 0, 99, 0, [this](const std::string& message) { ShowRangeError(message); }));
    Insert(std::make_unique<ui::Label>(ui::Rect(1, 3, 17, 4), "Downloadcounter", Counter));
    Description = &Insert(std::make_unique<widgets::DescriptionEditor>(
        ui::Rect(18, 4, 64, 9), static_cast<int>(DescriptionBufferSize),
        [this](widgets::EditorRequest& request) { return AnswerEditor(request); }));
    Description->Model().Format.RightMargin = RightMargin;
    Insert(std::make_unique<ui::Label>(ui::Rect(1, 4, 13, 5), "Description", Description));
    Note = &Insert(std::make_unique<ui::StaticText>(ui::Rect(1, 9, 65, 10), ""));
    Insert(std::make_unique<ui::Button>(ui::Rect(13, 10, 23, 12), "O~K~", ui::cmOK, ui::bfDefault));
    Insert(std::make_unique<ui::Button>(ui::Rect(37, 10, 47, 12), "Cancel", ui::cmCancel, ui::bfNormal));
    // The dialog opens in the editor: three steps forward from the last
    // button, past the name and the counter. Stepping would ask the still
    // empty counter to let the focus go, which it refuses, so the editor is
    // selected directly.
    Description->Select();
}

std::uint16_t FileDescriptionDialog::AnswerEditor(const widgets::EditorRequest& request)
{
    // Only what the sysop must know is shown: a paste or a reformat that
    // stopped at the limit in a box; typing into a full text and an undo
    // given up for room in the note line, which does not take the keys
    // typed after it. The other requests keep their silent Cancel.
    const std::string limit = std::to_string(DescriptionBufferSize);
    ui::Program* program = GetProgram();
    switch (request.Code) {
        case widgets::request::PasteCut: {
            const int pasted = request.Accepted + request.Options;
            if (program != nullptr)
                ui::ShowWarning(*program,
                                "The description is full: " +
                                    (request.Accepted == 0 ? std::string("none") : std::to_string(request.Accepted)) +
                                    " of the " + std::to_string(pasted) + " pasted characters went in. It holds " +
                                    limit + " characters, a line end counting two.");
            break;
        }
        case widgets::request::BufferFull:
            if (program != nullptr)
                ui::ShowWarning(*program, "The description is full (" + limit +
                                              " characters): the rest of the paragraph was left as it is.");
            break;
        case widgets::request::OutOfMemory:
            ShowNote("The description is full: it holds " + limit + " characters, a line end counting two.");
            break;
        case widgets::request::UndoDropped:
            ShowNote("To make room, the text deleted before can no longer be undone.");
            break;
        default: break;
    }
    return widgets::RequestCancelled;
}

void FileDescriptionDialog::ShowNote(std::string text)
{
    // The editor may ask while it is being built, before the note exists.
    if (Note == nullptr || Note->Text == text)
        return;
    Note->Text = std::move(text);
    Note->DrawView();
}

void FileDescriptionDialog::HandleEvent(ui::Event& event)
{
    // A note stays while the sysop types on and goes with the next key that
    // does something else.
    if (event.What == ui::EventKind::KeyDown && event.Key.CharCode() < ' ')
        ShowNote("");
    ui::Dialog::HandleEvent(event);
}

namespace {

// The description's lines, without their CR LF.
std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\r', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end == text.size())
            return lines;
        start = end + 1;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
}

}  // namespace

FileDescriptionDialog::Data FileDescriptionDialog::GetData() const
{
    return {Name->Value(), Counter->Number(), Description->Value()};
}

void FileDescriptionDialog::SetData(const Data& data)
{
    Name->SetValue(data.Name);
    Counter->SetNumber(data.Counter);
    Description->SetValue(std::string_view(data.Description).substr(0, DescriptionBufferSize));
    LoadedName = Name->Data;
    LoadedCounter = Counter->Data;
    LoadedDescription = Description->Model().Text();
}

bool FileDescriptionDialog::HasChanges() const
{
    return Name->Data != LoadedName || Counter->Data != LoadedCounter ||
           Description->Model().Text() != LoadedDescription;
}

bool FileDescriptionDialog::Valid(std::uint16_t command)
{
    if (command == ui::cmCancel && HasChanges() && !ConfirmDiscard(*this))
        return false;
    if (command == ui::cmOK && RefuseLongLine())
        return false;
    return ui::Dialog::Valid(command);
}

bool FileDescriptionDialog::RefuseLongLine()
{
    const std::string text = Description->Model().Text();
    const std::string name = Name->Data;
    const std::vector<std::string_view> loaded = LinesOf(LoadedDescription);
    const std::vector<std::string_view> lines = LinesOf(text);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::size_t length = lines[line].size();
        const std::size_t room = LineRoom(line, name);
        // A line the list already held that long is kept as it was.
        if (length <= room || std::find(loaded.begin(), loaded.end(), lines[line]) != loaded.end())
            continue;
        ShowRangeError("Line " + std::to_string(line + 1) + " of the description has " + std::to_string(length) +
                       " characters; a list line holds " + std::to_string(room) +
                       " of them. Break it with Enter or shorten it.");
        // The cursor waits where Enter breaks the line: before the first
        // word that does not fit, or at the first character that does not.
        const std::string_view shown = lines[line];
        std::size_t at = room;
        for (std::size_t p = room; p > 0; --p) {
            if (shown[p - 1] == ' ' && shown[p] != ' ') {
                at = p;
                break;
            }
        }
        const int position = static_cast<int>(shown.data() - text.data() + at);
        widgets::EditorBuffer& editor = Description->Model();
        editor.Motion.PlaceCursor(position, 0);
        editor.Motion.KeepCursorVisible(false);
        Description->Select();
        return true;
    }
    return false;
}

void FileDescriptionDialog::ShowRangeError(const std::string& message)
{
    if (ui::Program* program = GetProgram())
        ui::ShowError(*program, message, ui::MessageLayout::AsWritten);
}

std::uint16_t RunFileDescriptionDialog(ui::Program& program, std::string& name, std::uint8_t& counter,
                                       std::string& description)
{
    FileDescriptionDialog::Data data{name, counter, description};
    const std::uint16_t result = program.ExecuteDialog(std::make_unique<FileDescriptionDialog>(), data);
    if (result != ui::cmOK)
        return ui::cmCancel;
    name = data.Name.substr(0, DescriptionNameLength);
    counter = static_cast<std::uint8_t>(std::clamp<std::int32_t>(data.Counter, 0, 99));
    description = data.Description.substr(0, DescriptionBufferSize);
    return ui::cmOK;
}

}  // namespace filelist
