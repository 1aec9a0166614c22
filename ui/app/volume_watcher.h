// VolumeWatcher: the signal that volumes came or went, for the main window
// to look at the removable media again (a card plugged in is offered, one
// pulled out is reported). The signal says only that something may have
// changed; the window reads the mount points itself and compares.
//
// SystemVolumeWatcher is the system's: on Linux the change notices of the
// mount table (platform/volume_watch.h) through a socket notifier, or, where
// the table gives none, a look every two seconds; on Windows WM_DEVICECHANGE
// for volumes, through a native event filter on the application, and a look
// at the drive letters every two seconds for drives that come without one
// (as under Wine). Tests make a plain VolumeWatcher and emit Changed
// themselves after changing their fake mount table.
#pragma once

#include <QObject>
#include <memory>

#include "platform/removable_media.h"

namespace rafui {

class VolumeWatcher : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void Changed();
};

std::unique_ptr<VolumeWatcher> SystemVolumeWatcher(const raf::MediaRoots& roots);

}  // namespace rafui
