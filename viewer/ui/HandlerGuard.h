#pragma once
// Every event handler of the window runs its body inside Guarded: an exception leaves the
// handler, its message goes into the error box, and control returns to the event loop with
// whatever the handler had done before the error.

#include <QString>
#include <string>
#include <utility>

#include "common/Guarded.h"
#include "viewer/ui/Seams.h"

class QWidget;

namespace lodestar {

/// The error box's title.
inline constexpr const char* kErrorTitle = "Lodestar";

/// Runs `body`; returns false when it raised (after showing the message).
template <typename Body>
bool Guarded(QWidget* parent, Body&& body) {
    return RunGuarded(std::forward<Body>(body), [parent](const std::string& message) {
        ShowMessage(parent, MessageKind::Error, kErrorTitle, QString::fromStdString(message));
    });
}

}  // namespace lodestar
