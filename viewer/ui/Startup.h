#pragma once
// The viewer's start-up, shared by the program and by the picture and timing harness, so that
// both run the same path: help and version, the option check, the single-instance guard, the
// termination signals, the session end, the password gate (FormCreate), the tray and the
// preferences dialog made after the first paint.

#include <functional>
#include <memory>

namespace lodestar {

class TfMemViewer;
class Preferences;

/// What a program built on the viewer adds to its start-up. Each step is optional.
struct StartupSteps {
    /// Runs once the window is made, before its start (the password gate, the first load).
    std::function<void(TfMemViewer&)> windowMade;
    /// Runs after the start went through, right before the window is shown. The preferences
    /// dialog is made after the first paint: until then the pointer is empty.
    std::function<void(TfMemViewer&, const std::unique_ptr<Preferences>&)> beforeShow;
};

/// Runs the viewer with these arguments (the program's name first) and returns its exit status.
int RunViewer(int argc, char** argv, const StartupSteps& steps = {});

}  // namespace lodestar
