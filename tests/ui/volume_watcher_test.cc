// The system's volume watcher in Qt's event loop: on Linux a file system
// mounted or unmounted wakes it through the mount table. The program moves
// into a mount namespace of its own before Qt starts (a namespace can only
// be entered while there is one thread), so its mounts never reach the
// system's; where none may be made the test is skipped.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "tests/platform/temp_folder.h"
#include "ui/app/volume_watcher.h"

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#endif

namespace {

bool own_namespace = false;

void EnterOwnNamespace() {
#ifndef _WIN32
  if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return;
  own_namespace = mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
#endif
}

}  // namespace

class VolumeWatcherTest : public QObject {
  Q_OBJECT
 private slots:
  void MountAndUnmountWakeTheWatcher() {
#ifdef Q_OS_WIN
    QSKIP("WM_DEVICECHANGE is read by raf::VolumeChangeOf (volume_watch_test)");
#else
    if (!own_namespace) QSKIP("no mount namespace of its own may be made here");
    raftest::TempFolder dir;
    const std::string point = dir.File("point");
    std::filesystem::create_directory(point);
    for (const char* table : {"/proc/self/mounts", "/proc/self/mountinfo"}) {
      std::unique_ptr<rafui::VolumeWatcher> watcher =
          rafui::SystemVolumeWatcher(raf::MediaRoots{table, "/sys"});
      QSignalSpy changed(watcher.get(), &rafui::VolumeWatcher::Changed);
      QCoreApplication::processEvents();
      QCOMPARE(changed.count(), 0);
      QCOMPARE(mount("none", point.c_str(), "tmpfs", 0, nullptr), 0);
      QTRY_VERIFY(changed.count() >= 1);
      const int after_mount = changed.count();
      QCOMPARE(umount(point.c_str()), 0);
      QTRY_VERIFY(changed.count() > after_mount);
    }
#endif
  }
};

int main(int argc, char** argv) {
  EnterOwnNamespace();
  QApplication app(argc, argv);
  VolumeWatcherTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "volume_watcher_test.moc"
