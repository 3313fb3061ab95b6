#pragma once

#include <cstdint>

#include "ui/Dialog.h"

namespace ui {
class Program;
}

namespace filelist {

// Asks how a text file goes into a list: "~D~esc" (Yes, the default) as
// description lines, "~C~omment" (No) as comment lines, or Cancel. Whoever
// runs it owns it for that one run.
class InsertModeDialog : public ui::Dialog {
public:
    InsertModeDialog();
};

// Runs the dialog modally and gives cmYes, cmNo or cmCancel.
std::uint16_t RunInsertModeDialog(ui::Program& program);

}  // namespace filelist
