#include "filelist/DiscardQuestion.h"

#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/InputLine.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace filelist {

bool ConfirmDiscard(ui::Dialog& dialog)
{
    ui::Program* program = dialog.GetProgram();
    if (program == nullptr)
        return true;
    // A field selects its whole text when its dialog is active again after
    // the question; the next key would then replace what was typed.
    auto* field = dynamic_cast<ui::InputLine*>(dialog.Current);
    struct Place {
        int CurPos = 0;
        int FirstPos = 0;
        int SelStart = 0;
        int SelEnd = 0;
    };
    const Place kept =
        field != nullptr ? Place{field->CurPos, field->FirstPos, field->SelStart, field->SelEnd} : Place{};
    const bool discard =
        ui::Ask(*program, "Discard the changes?", ui::mfConfirmation | ui::mfYesButton | ui::mfNoButton) == ui::cmYes;
    if (!discard && field != nullptr) {
        field->CurPos = kept.CurPos;
        field->FirstPos = kept.FirstPos;
        field->SelStart = kept.SelStart;
        field->SelEnd = kept.SelEnd;
        field->SetCursor(kept.CurPos - kept.FirstPos + 1, 0);  // column 0 holds the scroll arrow
        field->DrawView();
    }
    return discard;
}

}  // namespace filelist
