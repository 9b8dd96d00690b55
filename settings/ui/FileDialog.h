#pragma once
// The file-open dialog, behind a seam: the window asks through RunFileOpenDialog, and a test
// sets its own answer with SetFileOpenDialog, so no test ever opens a real file dialog.

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace lodestar {

/// One request for an existing file.
struct FileOpenRequest {
    QString filter;         // Qt's form: "Data files (*.DAT *.dat);;All files (*)"
    QString defaultSuffix;  // without the dot
    QString startPath;      // the file (or folder) the dialog starts at; empty for nothing
};

/// Returns the chosen file, or an empty text when the user cancelled.
using FileOpenFunction = std::function<QString(QWidget* parent, const FileOpenRequest& request)>;

/// Replaces the dialog; an empty function restores the real one.
void SetFileOpenDialog(FileOpenFunction dialog);

/// Asks for an existing file through the current dialog.
QString RunFileOpenDialog(QWidget* parent, const FileOpenRequest& request);

/// Turns a filter written as "description|patterns|description|patterns" into Qt's form.
/// Patterns are ';'-separated; "*.*" becomes "*" (names without a dot are files too), and every
/// pattern is matched in both letter cases, since file names here are case-sensitive.
QString QtFileFilter(std::string_view filter);

}  // namespace lodestar
