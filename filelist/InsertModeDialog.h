#pragma once

#include <cstdint>

#include "ui/Dialog.h"

namespace ui {
class Program;
}

namespace filelist {

// Asks how a text file goes into a list: "~D~esc" (Yes, the default) as
// description lines, "~C~omment" (No) as comment lines, or Cancel. It comes
// once the file is chosen, so Escape or Cancel asks before that choice is
// dropped. Whoever runs it owns it for that one run.
class InsertModeDialog : public ui::Dialog {
public:
    InsertModeDialog();
    bool Valid(std::uint16_t command) override;
};

// Runs the dialog modally and gives cmYes, cmNo or cmCancel.
std::uint16_t RunInsertModeDialog(ui::Program& program);

}  // namespace filelist
