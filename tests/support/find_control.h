// Window tests reach a window's controls the way a user's script would: by
// the objectName the window gives each of them, not through members of the
// window class. Control<T>(window, "JOBListBox") is the control of that name
// and type among the window's descendants. A control that is not there (it
// was renamed, or is of another type) ends the test program at once with
// both names, so a test never goes on with a null pointer or passes on a
// control it did not mean.
#pragma once

#include <QObject>
#include <QString>
#include <QTest>
#include <QtGlobal>
#include <memory>

namespace raf::testing {

template <class T>
T* Control(const QObject* window, const char* name) {
  if (window == nullptr) qFatal("Control(%s): no window", name);
  T* found = window->findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) {
    const QByteArray message =
        "no control " + QByteArray(name) + " of type " + T::staticMetaObject.className() + " in " +
        window->metaObject()->className() + " " + window->objectName().toLatin1();
    if (QTest::currentTestFunction() != nullptr) {
      QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
    qFatal("%s", message.constData());
  }
  return found;
}

template <class T>
T* Control(const QObject& window, const char* name) {
  return Control<T>(&window, name);
}

template <class T, class W>
T* Control(const std::unique_ptr<W>& window, const char* name) {
  return Control<T>(window.get(), name);
}

}  // namespace raf::testing
