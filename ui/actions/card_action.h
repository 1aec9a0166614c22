// The end of a rafdesk action, shared by the main window and the windows it
// opens over its record area. The main window binds its record area to the
// action machinery (platform/area_action.h) while a card is open; every
// window then ends its action through EndCardAction, so one button, one OK
// or one delete is one journaled write burst whichever window did it.
#pragma once

#include <string>

#include "platform/area_action.h"
#include "store/record_area.h"

namespace rafui {

struct CardActionBinding {
  raf::WriteBackAreaFile* layer = nullptr;
  raf::CardActions* actions = nullptr;
};

// While bound, EndCardAction on area goes through binding; unbound (a window
// over an area of its own, as in the window tests), it is a plain SyncArea.
void BindCardActions(const raf::RecordArea& area, CardActionBinding binding);
void UnbindCardActions(const raf::RecordArea& area);
CardActionBinding BoundCardActions(const raf::RecordArea& area);

// Whether path (UTF-8) names the card file bound to area, through a link
// too: a file saved there would replace the card and lose it.
bool IsBoundCardFile(const raf::RecordArea& area, const std::string& path);

// Ends the action on area, named by words in the journal.
raf::ActionResult EndCardAction(raf::RecordArea& area, const std::string& words,
                                uint64_t undoes = 0);

// The notice for a journal that could not be written; the card is untouched.
inline constexpr const char* kJournalFailedNotice =
    "无法写入操作日志，本次操作未写入记录区。\r\n\r\n"
    "请检查日志文件夹是否可写，或在设置中关闭操作日志（关闭后无法撤销）。";

// Whether rafdesk journals its actions: the setting journal/enabled
// (QSettings, organisation and application "rafdesk"); on by default.
bool JournalEnabledSetting();
void SetJournalEnabledSetting(bool enabled);

}  // namespace rafui
