#pragma once

#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/ListBox.h"

namespace ui {
class Program;
}

namespace filelist {

// The list of the "Strange files" dialog: each name behind two blanks.
class StrangeFilesList : public ui::ListBox {
public:
    StrangeFilesList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, std::vector<std::string> names);
    std::string GetText(int item, int maxLen) override;
};

// Shows the names of the files that Delete marked lines could not erase.
// Whoever runs it owns it for that one run.
class StrangeFilesDialog : public ui::Dialog {
public:
    explicit StrangeFilesDialog(std::vector<std::string> names);

    StrangeFilesList* List = nullptr;
};

// Runs the dialog on the names, modally; the button pressed does not matter.
void ShowStrangeFiles(ui::Program& program, std::vector<std::string> names);

}  // namespace filelist
