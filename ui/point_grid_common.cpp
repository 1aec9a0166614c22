#include "ui/point_grid_common.h"

#include <QPushButton>

#include "ui/append_record_checked.h"
#include "ui/prompts.h"

namespace rafui {

QPushButton* PushButton(const char* object_name, const char* caption, QRect place,
                        QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(object_name));
  button->setGeometry(place);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(SimSunFont());
  return button;
}

bool FinishCardAction(QWidget* parent, raf::RecordArea& area, Prompts& prompts, bool noticed) {
  const bool synced = area.SyncArea() == raf::kDone;
  const bool ok = synced && !area.HadTransferFailure();
  if (!ok && !noticed) prompts.Notice(parent, QString::fromUtf8(kTransferFailedNotice));
  area.ResetTransferFailure();
  return ok;
}

}  // namespace rafui
