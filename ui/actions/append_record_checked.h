// AppendRecordChecked: stores a record and turns a full record area or a full
// file into the notice the user sees. A failed transfer becomes a notice too,
// so nothing that did not reach the card is taken as stored.
#pragma once

#include "store/record_area.h"

class QWidget;

namespace rafui {

class Prompts;

// The notice for a store that did not go through: the record area full
// (kAreaFull only), the file full, no such file (kRefused, kNotFound: the
// unknown failure), or (any other result) a failed transfer. Nothing for
// kDone.
void NoticeStoreFailure(QWidget* parent, Prompts& prompts, raf::StoreResult result);

// true when the record was stored.
bool AppendRecordChecked(QWidget* parent, raf::RecordArea& area, Prompts& prompts,
                         raf::FileNo file, const raf::JobRecord& record);

// The notice for a transfer of the card that failed or came up short.
extern const char* const kTransferFailedNotice;
// The notice for a failure that names no cause the user can mend.
extern const char* const kUnknownFailureNotice;

}  // namespace rafui
