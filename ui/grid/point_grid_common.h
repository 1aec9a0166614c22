// What the job viewer, the point output window and the coordinate edit
// window share beyond the looks of ui/widgets/ui_font.h: the end of a user action that
// changed the card.
#pragma once

#include <string>

#include "session/journal_entry.h"
#include "store/record_area.h"

class QWidget;

namespace rafui {

class Prompts;

enum class CardState {
  kSynced,    // every transfer reached the card
  kReloaded,  // one failed: the notice was shown, the tables are read again
  kUnusable,  // one failed and the tables could not be read again
};

// Ends a user action that changed the card: syncs it to the device. When a
// transfer failed since the flag was last cleared, shows the transfer notice
// (unless `noticed` says it was shown already) and loads the tables again
// from the file, so the lists and the next change start from what the card
// holds; the flag is then cleared, the failure being reported. When the
// tables cannot be loaded again the flag stays set, so that the main window,
// which owns the record area, takes it out of use when control returns to
// it; the caller must change nothing more on the card.
// name names the action in the journal (ui/actions/card_action.h); a journal
// that cannot be written shows its own notice, and the card is untouched.
CardState FinishCardAction(QWidget* parent, raf::RecordArea& area, Prompts& prompts,
                           bool noticed = false, const raf::ActionName& name = {});

}  // namespace rafui
