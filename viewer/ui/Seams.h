#pragma once
// The window's seams: every question the window asks of the desktop goes through one function
// that a test can replace: message boxes here, the regional formats (common/FormatSettings),
// the clock and the time zone (common/), the file dialog (settings/ui/FileDialog), and the
// configuration folder of the settings file ($XDG_CONFIG_HOME).

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/FormatSettings.h"
#include "viewer/model/WindowPlacement.h"

class QWidget;

namespace lodestar {

/// Shows an application-modal message box; the default is QMessageBox.
/// Alarm: the warning icon and its sound, above every other window.
enum class MessageKind { Error, Information, Alarm };
using MessageBoxFunction = std::function<void(QWidget* parent, MessageKind kind,
                                              const QString& title, const QString& text)>;
void ShowMessage(QWidget* parent, MessageKind kind, const QString& title, const QString& text);
void SetMessageBox(MessageBoxFunction box);

/// The connected screens, whole and less their panels; the default asks the desktop.
using ScreensFunction = std::function<std::vector<ScreenArea>()>;
std::vector<ScreenArea> ConnectedScreens();
void SetScreens(ScreensFunction screens);

/// The settings file: the first command-line argument (after the program name), or
/// "Wayfinder.ini"; a name without a folder lives in the configuration folder
/// ($XDG_CONFIG_HOME, else ~/.config).
QString SettingsPathFromArguments(const QStringList& argumentsAfterProgram);

/// The regional formats of a locale in the pattern language of common/FormatSettings.
FormatSettings FormatSettingsFromLocale(const QLocale& locale);
/// Converts a Qt date or time pattern (d M y, h H m s, AP) to that pattern language.
std::string ConvertQtDateTimePattern(const QString& pattern);

}  // namespace lodestar
