#pragma once
// The file dialog, behind a seam: the window asks through RunFileOpenDialog (for a file to read,
// a file to save to or a folder), and a test sets its own answer with SetFileOpenDialog, so no
// test ever opens a real file dialog.

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace lodestar {

/// What the dialog asks for.
enum class FileDialogMode {
    Open,    ///< an existing file
    Save,    ///< a file to write, new or existing
    Folder,  ///< a folder, new or existing
};

/// One request for a file or folder.
struct FileOpenRequest {
    QString filter;         // Qt's form: "Data files (*.DAT *.dat);;All files (*)"
    QString defaultSuffix;  // without the dot
    QString startPath;      // the file (or folder) the dialog starts at; empty for nothing
    FileDialogMode mode = FileDialogMode::Open;
    QString caption = {};  // the dialog's title; empty for the toolkit's own
};

/// Returns the chosen file, or an empty text when the user cancelled.
using FileOpenFunction = std::function<QString(QWidget* parent, const FileOpenRequest& request)>;

/// Replaces the dialog; an empty function restores the real one.
void SetFileOpenDialog(FileOpenFunction dialog);

/// Asks for a file or folder through the current dialog.
QString RunFileOpenDialog(QWidget* parent, const FileOpenRequest& request);

/// Turns a filter written as "description|patterns|description|patterns" into Qt's form.
/// Patterns are ';'-separated; "*.*" becomes "*" (names without a dot are files too), and every
/// pattern is matched in both letter cases, since file names here are case-sensitive.
QString QtFileFilter(std::string_view filter);

}  // namespace lodestar
