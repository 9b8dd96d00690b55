#pragma once
// The viewer's own command line: `lodestar [--folder DIR] [SETTINGS]`, plus --help and --version.
// The toolkit's options (-platform, -style, -display and the like) are the toolkit's: it takes them
// out of the arguments before the window reads them.

#include <QStringList>
#include <optional>

namespace lodestar {

/// --help or -h (the usage on standard output) and --version, answered before the toolkit
/// starts, so that neither needs a display: the exit status, or nothing when the program goes on.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv);

/// The arguments left after the toolkit took its own: one that still begins with '-' is an
/// unknown option (and --folder without a folder a wrong one), said on standard error with the
/// usage; then the exit status 2, else nothing.
std::optional<int> RefuseUnknownOptions(const QStringList& argumentsAfterProgram);

/// Takes `--folder DIR` (or `--folder=DIR`) out of the arguments: the folder whose files this
/// run shows instead of the settings' paths, or nothing. A last `--folder` without a folder
/// stays, for RefuseUnknownOptions.
std::optional<QString> TakeFolderOption(QStringList& argumentsAfterProgram);

}  // namespace lodestar
