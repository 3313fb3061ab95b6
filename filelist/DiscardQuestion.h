#pragma once

namespace ui {
class Dialog;
}

namespace filelist {

// Asks "Discard the changes?" before a dialog whose OK would change the list
// is cancelled with changed values: true for Yes. No and Escape keep the
// dialog open as it was, the cursor and selection of its focused field
// included. Outside a program nothing can be asked, and the dialog closes.
bool ConfirmDiscard(ui::Dialog& dialog);

}  // namespace filelist
