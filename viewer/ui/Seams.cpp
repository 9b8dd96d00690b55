/*
 * Routes message boxes and the list of screens through replaceable functions, and turns a Qt
 * locale's date and time formats into FormatSettings. Each replacement sits in a function-local
 * static: a setter moves it in, and the matching call uses it when it is non-empty and falls back
 * to Qt otherwise. FormatSettingsFromLocale first converts the locale's patterns with
 * ConvertQtDateTimePattern and then normalises the separators in the results.
 */
#include "viewer/ui/Seams.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace lodestar {

namespace {
MessageBoxFunction& MessageBoxOverride() {
    static MessageBoxFunction f;
    return f;
}
}  // namespace

void ShowMessage(QWidget* parent, MessageKind kind, const QString& title, const QString& text) {
    // A replacement takes over the whole call: no QMessageBox is made and no beep sounds.
    if (MessageBoxOverride()) return MessageBoxOverride()(parent, kind, title, text);
    const QMessageBox::Icon icon = kind == MessageKind::Error   ? QMessageBox::Critical
                                   : kind == MessageKind::Alarm ? QMessageBox::Warning
                                                                : QMessageBox::Information;
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    if (kind == MessageKind::Alarm) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        QApplication::beep();  // the sound the warning icon comes with
    }
    // Runs a nested event loop and returns once the box is closed, so the caller waits for the
    // user.
    box.exec();
}
// An empty function brings the real box back.
void SetMessageBox(MessageBoxFunction box) {
    MessageBoxOverride() = std::move(box);
}

namespace {
ScreensFunction& ScreensOverride() {
    static ScreensFunction f;
    return f;
}
ScreenRect RectOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
}  // namespace

std::vector<ScreenArea> ConnectedScreens() {
    if (ScreensOverride()) return ScreensOverride()();
    std::vector<ScreenArea> out;
    for (const QScreen* s : QGuiApplication::screens())
        out.push_back({RectOf(s->geometry()), RectOf(s->availableGeometry())});
    return out;
}
void SetScreens(ScreensFunction screens) {
    ScreensOverride() = std::move(screens);
}

QString SettingsPathFromArguments(const QStringList& argumentsAfterProgram) {
    std::string name = argumentsAfterProgram.isEmpty()
                           ? std::string(kDefaultSettingsName)
                           : argumentsAfterProgram.first().toStdString();
    return QString::fromStdString(ResolveSettingsPath(name));
}

// Works run by run: n is how often the letter at i repeats, and each run is capped to the lengths
// written below. "dd.MM.yyyy HH:mm" gives "dd.MM.yyyy hh:nn"; separators pass through unchanged.
std::string ConvertQtDateTimePattern(const QString& pattern) {
    std::string out;
    const QString p = pattern;
    for (qsizetype i = 0; i < p.size();) {
        QChar c = p[i];
        qsizetype n = 1;
        while (i + n < p.size() && p[i + n] == c) ++n;
        if (c == '\'') {
            // Quoted text; '' inside is a quote.
            qsizetype end = p.indexOf('\'', i + 1);
            // An unclosed quote reaches to the end of the pattern; i then becomes size + 1, which
            // ends the loop.
            if (end < 0) end = p.size();
            out += '"' + p.mid(i + 1, end - i - 1).toStdString() + '"';
            i = end + 1;
            continue;
        }
        switch (c.unicode()) {
            case 'd':
                out.append(std::min<qsizetype>(n, 4), 'd');
                break;
            case 'M':
                out.append(std::min<qsizetype>(n, 4), 'M');
                break;
            case 'y':
                out += n >= 3 ? "yyyy" : "yy";
                break;
            case 'h':
            case 'H':
                // Both letter cases give h, so only AMPM still marks a 12-hour pattern in the
                // result.
                out.append(std::min<qsizetype>(n, 2), 'h');
                break;
            case 'm':
                // Minutes are written n, which keeps them apart from the months' M.
                out.append(std::min<qsizetype>(n, 2), 'n');
                break;
            case 's':
                out.append(std::min<qsizetype>(n, 2), 's');
                break;
            case 'z':
                out.append(n >= 3 ? 3 : 1, 'z');
                break;
            case 'A':
            case 'a':
                out += "AMPM";
                // In "AP" the run of A is 1; counting the P as well steps over it, or the default
                // branch would copy it as text.
                if (i + 1 < p.size() && (p[i + 1] == 'P' || p[i + 1] == 'p')) ++n;
                break;
            case 't':
                break;  // the zone name has no equivalent
            default:
                out += QString(n, c).toStdString();
                break;
        }
        i += n;
    }
    // Trailing blanks left by a dropped zone name.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

FormatSettings FormatSettingsFromLocale(const QLocale& locale) {
    FormatSettings fs;
    QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    fs.ShortDateFormat = ConvertQtDateTimePattern(shortDate);
    fs.LongDateFormat = ConvertQtDateTimePattern(locale.dateFormat(QLocale::LongFormat));
    fs.ShortTimeFormat = ConvertQtDateTimePattern(locale.timeFormat(QLocale::ShortFormat));
    fs.LongTimeFormat = ConvertQtDateTimePattern(locale.timeFormat(QLocale::LongFormat));
    // The separators are the first characters between the pattern letters.
    auto separatorOf = [](const QString& pattern, char fallback) {
        // Expects the Qt pattern, whose single quotes are skipped here; the double quotes of a
        // converted one would pass for a separator. "dd.MM.yy" gives '.', and a character outside
        // Latin-1 gives the fallback.
        for (QChar c : pattern)
            if (!c.isLetter() && c != '\'' && c != ' ')
                return c.toLatin1() ? c.toLatin1() : fallback;
        return fallback;
    };
    fs.DateSeparator = separatorOf(shortDate, '/');
    fs.TimeSeparator = separatorOf(locale.timeFormat(QLocale::ShortFormat), ':');
    // The pattern language spells the separators '/' and ':'.
    for (char& c : fs.ShortDateFormat)
        if (c == fs.DateSeparator) c = '/';
    // "HH.mm" was converted to "hh.nn" and, its separator being '.', becomes "hh:nn" here.
    for (std::string* t : {&fs.ShortTimeFormat, &fs.LongTimeFormat})
        for (char& c : *t)
            if (c == fs.TimeSeparator) c = ':';
    fs.TimeAMString = locale.amText().toStdString();
    fs.TimePMString = locale.pmText().toStdString();
    for (int d = 0; d < 7; ++d) {
        // Slot 0 is Sunday, so d = 0 asks Qt for day 7, while 1 to 6 already agree.
        int qtDay = d == 0 ? 7 : d;  // Qt counts Monday 1 .. Sunday 7
        fs.ShortDayNames[d] = locale.dayName(qtDay, QLocale::ShortFormat).toStdString();
        fs.LongDayNames[d] = locale.dayName(qtDay, QLocale::LongFormat).toStdString();
    }
    for (int m = 0; m < 12; ++m) {
        fs.ShortMonthNames[m] = locale.monthName(m + 1, QLocale::ShortFormat).toStdString();
        fs.LongMonthNames[m] = locale.monthName(m + 1, QLocale::LongFormat).toStdString();
    }
    return fs;
}

}  // namespace lodestar
