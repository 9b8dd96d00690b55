#pragma once
// The window's own controls by their object names (the form's names), as the tests reach them.

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QtTest>

namespace lodestar::testing {

/// The child of `owner` of type T named `name`; the test fails at once without one.
template <typename T>
T* FramePart(const QObject* owner, const char* name) {
    T* part = owner->findChild<T*>(QString::fromLatin1(name));
    if (!part) qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return part;
}

/// An entry of one of the window's menus, by the menu's and the entry's object names.
inline QAction* MenuEntry(const QObject* window, const char* menu, const char* name) {
    return FramePart<QAction>(FramePart<QMenu>(window, menu), name);
}

}  // namespace lodestar::testing
