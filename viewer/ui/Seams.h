#pragma once
// The window's seams: every question the window asks of the desktop (message boxes, file
// dialogs, where the settings file lives, the regional formats) goes through one function that
// a test can replace. The clock and the time zone have their seams in common/.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/FormatSettings.h"

class QWidget;

namespace lodestar {

/// Shows an application-modal message box; the default is QMessageBox.
enum class MessageKind { Error, Information };
using MessageBoxFunction = std::function<void(QWidget* parent, MessageKind kind,
                                              const QString& title, const QString& text)>;
void ShowMessage(QWidget* parent, MessageKind kind, const QString& title, const QString& text);
void SetMessageBox(MessageBoxFunction box);

/// Asks for an existing file; returns the chosen path, or an empty text when cancelled.
struct FileDialogRequest {
    QString caption;
    QString startPath;
    QString filter;
    QString defaultSuffix;
};
using FileDialogFunction = std::function<QString(QWidget* parent, const FileDialogRequest&)>;
QString AskForExistingFile(QWidget* parent, const FileDialogRequest& request);
void SetFileDialog(FileDialogFunction dialog);

/// The folder of a settings file named without a directory: $XDG_CONFIG_HOME, else ~/.config.
using ConfigFolderFunction = std::function<QString()>;
QString ConfigFolder();
void SetConfigFolder(ConfigFolderFunction folder);

/// The settings file: the first command-line argument (after the program name) unchanged, or
/// "Wayfinder.ini" in the configuration folder.
QString SettingsPathFromArguments(const QStringList& argumentsAfterProgram);

/// The regional formats of a locale in the pattern language of common/FormatSettings.
FormatSettings FormatSettingsFromLocale(const QLocale& locale);
/// Converts a Qt date or time pattern (d M y, h H m s, AP) to that pattern language.
std::string ConvertQtDateTimePattern(const QString& pattern);

}  // namespace lodestar
