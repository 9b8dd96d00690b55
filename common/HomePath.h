#pragma once
// Paths of the settings file may begin with "~/", the user's home folder, as the defaults do
// ("~/Organizer/YourName/memopad/memopad.dat"). They are stored that way and expanded where a
// file is opened or tested.

#include <string>
#include <string_view>

namespace lodestar {

/// `path` with a leading "~/" (or a lone "~") replaced by the home folder: $HOME, or the
/// user's entry in the password database when HOME is unset or empty. Any other path, and
/// "~name/...", stays as it is; so does a "~/" path when no home folder is known.
std::string ExpandHome(std::string_view path);

}  // namespace lodestar
