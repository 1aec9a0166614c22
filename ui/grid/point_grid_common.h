// What the job viewer, the point output window and the coordinate edit
// window share beyond the looks of ui/widgets/ui_font.h: the end of a user
// action on the card, and the telling of a transfer that failed while they
// read it.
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

// Ends a user action begun with BeginCardAction, or a read of the card:
// EndCardAction (ui/actions/card_action.h) writes what the action changed as
// one action of the card session (its journal entry, then the changed
// sectors in one burst with one sync; nothing when nothing changed), or,
// over an area bound to no session, syncs it (SyncArea). name names the
// action in the journal. A journal entry that cannot be written leaves the
// card untouched and shows its own notice. When a transfer failed since the
// flag was last cleared (in the burst or in a read before it), the transfer
// notice is shown unless `noticed` says it was shown already. After either,
// the flag is cleared, the failure being reported, and the tables are loaded
// again from the file, so the lists and the next change start from what the
// card holds. When they cannot be loaded again the flag is left set, so
// that the main window, which owns the record area, takes it out of use
// when control returns to it; the caller must change nothing more on the
// card.
CardState FinishCardAction(QWidget* parent, raf::RecordArea& area, Prompts& prompts,
                           bool noticed = false, const raf::ActionName& name = {});

}  // namespace rafui
