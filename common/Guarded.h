#pragma once
// The one guard around an event handler's body: an exception leaves the body, its message goes
// to `report`, and the caller carries on with whatever the body had done before the error.

#include <exception>
#include <string>
#include <utility>

namespace lodestar {

/// Runs `body`; on an exception calls `report` with its message ("Unknown error" for one that
/// is not a std::exception) and returns false.
template <typename Body, typename Report>
bool RunGuarded(Body&& body, Report&& report) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception& e) {
        report(std::string(e.what()));
    } catch (...) {
        report(std::string("Unknown error"));
    }
    return false;
}

}  // namespace lodestar
