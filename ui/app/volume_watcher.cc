#include "ui/app/volume_watcher.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/volume_watch.h"

namespace rafui {
namespace {

// No look at the media more often than this where nothing tells of changes.
constexpr int kFallbackLookMs = 2000;

#ifdef Q_OS_WIN

class DeviceChangeWatcher : public VolumeWatcher, public QAbstractNativeEventFilter {
 public:
  DeviceChangeWatcher() : letters_(raf::DriveLetters()) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    // A drive letter that comes or goes without a message (Wine's drives).
    auto* timer = new QTimer(this);
    timer->setInterval(kFallbackLookMs);
    connect(timer, &QTimer::timeout, this, [this] {
      const std::string now = raf::DriveLetters();
      if (now == letters_) return;
      letters_ = now;
      emit Changed();
    });
    timer->start();
  }
  ~DeviceChangeWatcher() override {
    if (QCoreApplication::instance() != nullptr) {
      QCoreApplication::instance()->removeNativeEventFilter(this);
    }
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type == "windows_generic_MSG" &&
        raf::VolumeChangeOf(message).event != raf::VolumeEvent::kNone) {
      emit Changed();
    }
    return false;  // the message goes on to Qt as before
  }

 private:
  std::string letters_;
};

#else

class MountTableWatcher : public VolumeWatcher {
 public:
  explicit MountTableWatcher(const std::string& mount_table) : watch_(mount_table) {
    if (watch_.Descriptor() >= 0) {
      // Qt's own wait on the descriptor clears the condition: its wake-up is
      // the notice.
      auto* notifier = new QSocketNotifier(watch_.Descriptor(), QSocketNotifier::Exception, this);
      connect(notifier, &QSocketNotifier::activated, this, [this] { emit Changed(); });
    }
    // A table that gives no notices (a plain file, one that cannot be
    // opened) is looked at now and then instead.
    auto* timer = new QTimer(this);
    timer->setInterval(kFallbackLookMs);
    connect(timer, &QTimer::timeout, this, &VolumeWatcher::Changed);
    if (watch_.Descriptor() < 0 || !Signals(mount_table)) timer->start();
  }

 private:
  static bool Signals(const std::string& path) { return path.rfind("/proc/", 0) == 0; }

  raf::MountTableWatch watch_;
};

#endif

}  // namespace

std::unique_ptr<VolumeWatcher> SystemVolumeWatcher(const raf::MediaRoots& roots) {
#ifdef Q_OS_WIN
  (void)roots;
  return std::make_unique<DeviceChangeWatcher>();
#else
  return std::make_unique<MountTableWatcher>(roots.mount_table);
#endif
}

}  // namespace rafui
