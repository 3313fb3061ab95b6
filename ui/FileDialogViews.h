#pragma once

#include <string>
#include <vector>

#include "platform/FileSearch.h"
#include "ui/InputLine.h"
#include "ui/ListViewer.h"

// The views of the open-file dialog, owned by it: the file list, the name
// line and the information pane. They talk through the cmFileFocused and
// cmFileDoubleClicked broadcasts, which carry the FileEntry concerned.
namespace ui {

// One line of the file list: a file, a directory, or the way up.
struct FileEntry {
    platform::SearchRec Rec;
    bool IsParent = false;
    bool IsDirectory() const;
    // The name as listed: a directory with a trailing "\" (the way up is "..\").
    std::string Shown() const;
};

// The directories and files matching wildcard in dir (a DOS path ending
// with "\"): files first, then directories, then the way up unless dir is
// a root, each part in name order.
std::vector<FileEntry> ReadEntries(const std::string& dir, const std::string& wildcard);

// The file list in two columns; moving the focus tells the dialog which
// entry is focused, choosing one (Space, double click) opens it.
class FileList : public ListViewer {
public:
    FileList(const Rect& bounds, ScrollBar* bar);

    void NewList(std::vector<FileEntry> entries);
    std::string GetText(int item, int maxLen) override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;

private:
    void TellAbout(std::uint16_t command, const FileEntry& entry);

    std::vector<FileEntry> Entries;
};

// The name line: while the sysop is elsewhere it shows the focused entry
// (a directory as its path with the wildcard, so that Open enters it). The
// wildcard belongs to the dialog, which outlives the line.
class FileNameLine : public InputLine {
public:
    static constexpr int NameLength = 79;

    FileNameLine(const Rect& bounds, const std::string& wildcard);
    void HandleEvent(Event& event) override;

private:
    const std::string& WildCard;
};

// The directory and wildcard listed, and the focused entry's size and date.
// Both texts belong to the dialog, which outlives the pane.
class FileInfoPane : public View {
public:
    FileInfoPane(const Rect& bounds, const std::string& dir, const std::string& wildcard);
    void Draw() override;
    void HandleEvent(Event& event) override;

private:
    std::string EntryLine() const;

    const std::string& Directory;
    const std::string& WildCard;
    FileEntry Focused;
    bool Shown = false;
};

}  // namespace ui
