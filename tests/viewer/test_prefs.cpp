// The preferences dialog, driven through its real widgets on the offscreen platform, over a
// temporary settings file and desktop data files written by the fixture builders.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>

#include "settings/IniFile.h"
#include "settings/Password.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/Prefs.h"
#include "settings/ui/PrefsHost.h"
#include "settings/ui/RadioGroup.h"
#include "settings/ui/UrlLabel.h"
#include "tests/fixtures/DesktopFileBuilder.h"

using namespace lodestar;

namespace {

/// A stand-in for the main window that records what the dialog pushes into it.
class RecordingHost : public PrefsHost {
  public:
    std::string settingsPath;
    QString findText;
    int filterMode = 0;
    QString fontName = QStringLiteral("Arial");
    std::optional<PrefsApplied> applied;
    int loads = 0;
    int rebuilds = 0;
    int weekStartDay = -1;
    int trayClickMode = -1;
    QStringList errors;

    std::string SettingsPath() const override { return settingsPath; }
    QString FindText() const override { return findText; }
    int FilterMode() const override { return filterMode; }
    QString FontName() const override { return fontName; }
    void SetFontName(const QString& family) override { fontName = family; }
    void ApplyPrefs(const PrefsApplied& values) override {
        applied = values;
        filterMode = values.filterMode;
        findText = values.findText;
    }
    void LoadAllFiles() override { ++loads; }
    void RebuildLists() override { ++rebuilds; }
    void SetWeekStartDay(int day) override { weekStartDay = day; }
    void SetTrayClickMode(int mode) override { trayClickMode = mode; }
    void ShowError(const QString& message) override { errors << message; }
};

std::string ReadKey(const std::string& path, const char* section, const char* key,
                    const char* fallback = "<absent>") {
    return IniFile(path).ReadString(section, key, fallback);
}

void WriteText(const QString& path, const std::string& text) {
    fixtures::WriteFile(path.toStdString(), text);
}

/// An empty desktop data file with `fields` fields per record.
void WriteDataFile(const QString& path, int fields) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    fixtures::DesktopFileBuilder(fields).Category(1, "Business").WriteTo(path.toStdString());
}

}  // namespace

class TestPrefs : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
    std::string SettingsPath() const { return Path(QStringLiteral("Wayfinder.ini")).toStdString(); }

    /// The four data files in the sample layout under `root`; returns memo, address, date
    /// book, to-do.
    QStringList WriteFourFiles(const QString& root) {
        const QStringList paths = {root + "/memopad/memopad.dat", root + "/address/address.dat",
                                   root + "/datebook/datebook.dat", root + "/todo/todo.dat"};
        const int fields[] = {6, 30, 15, 10};
        for (int i = 0; i < 4; ++i) WriteDataFile(paths[i], fields[i]);
        return paths;
    }

    /// Opens the dialog modelessly (each show is an opening) and returns when it is up.
    void Open(TfPrefs& prefs) {
        prefs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&prefs));
    }

  private slots:
    void init() {
        QVERIFY(dir_.isValid());
        QFile::remove(Path("Wayfinder.ini"));
        SetFileOpenDialog({});
    }
    void cleanup() {
        SetFileOpenDialog({});
        UrlLabel::SetOpener({});
    }

    // ---- The form -------------------------------------------------------------------------

    void form() {
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        QCOMPARE(prefs.windowTitle(), QStringLiteral("Prefs"));
        QCOMPARE(prefs.size(), QSize(419, 278));
        QCOMPARE(prefs.PrefPages->count(), 5);
        const QStringList tabs = {"Files", "Display", "Date Book", "Filters", "About"};
        for (int i = 0; i < 5; ++i) QCOMPARE(prefs.PrefPages->tabText(i), tabs[i]);
        QVERIFY(prefs.Button1->isDefault());
        QCOMPARE(prefs.Button1->text(), QStringLiteral("OK"));
        QCOMPARE(prefs.Button2->text(), QStringLiteral("Cancel"));
        QVERIFY(prefs.findChild<QLabel*>() != nullptr);
        // Every control lies inside its page and the dialog.
        const QRect pageArea = prefs.PrefPages->widget(0)->rect();
        for (QWidget* page : {prefs.TabFileLoc, prefs.TabDisplay, prefs.TabSheet1, prefs.TabFilters,
                              prefs.TabAbout}) {
            page->resize(prefs.PrefPages->widget(0)->size());
            for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(pageArea.contains(w->geometry()), qPrintable(w->objectName()));
        }
        QCOMPARE(prefs.ePassword->echoMode(), QLineEdit::Password);
        QCOMPARE(prefs.eStartTime->minimum(), 0);
        QCOMPARE(prefs.eStartTime->maximum(), 23);
        QVERIFY(!prefs.eStartTime->wrapping());
        QCOMPARE(prefs.RzSEDays->maximum(), 30);
        QCOMPARE(prefs.beTDFileButton->toolTip(), QStringLiteral("Select File"));
        QCOMPARE(prefs.lVersion->text(), QStringLiteral("Lodestar version 0.9 Beta 1"));
        QVERIFY(prefs.lVersion->font().bold());
        QCOMPARE(prefs.lVersion->font().pixelSize(), 20);
        QCOMPARE(prefs.Image1->pixmap().size(), QSize(114, 41));
    }

    void captions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("cbPrivate") << "cbPrivate"
                                   << "Show Private Entries";
        QTest::newRow("cbDeleted") << "cbDeleted"
                                   << "Show Deleted Entries";
        QTest::newRow("cbAlpha") << "cbAlpha"
                                 << "Alphabetize Memos";
        QTest::newRow("Button3") << "Button3"
                                 << "Reload";
        QTest::newRow("Button4") << "Button4"
                                 << "Default";
        QTest::newRow("cbShowTimed") << "cbShowTimed"
                                     << "Show Timed Events";
        QTest::newRow("cbShowUntimed") << "cbShowUntimed"
                                       << "Show Untimed Events";
        QTest::newRow("cbAlarmsEnabled") << "cbAlarmsEnabled"
                                         << "Enable Alarms";
        QTest::newRow("chSounds") << "chSounds"
                                  << "Alarm Sound";
        QTest::newRow("cbShowMissedAlarms") << "cbShowMissedAlarms"
                                            << "Show missed alarms at startup";
        QTest::newRow("rbNoFilter") << "rbNoFilter"
                                    << "No Filter";
        QTest::newRow("rbHilight") << "rbHilight"
                                   << "Hilight Entries Containing:";
        QTest::newRow("rbShowonly") << "rbShowonly"
                                    << "Show Entries Containing:";
        QTest::newRow("cgClickMode") << "cgClickMode"
                                     << "Tray Icon Left-Click Behavior: ";
        QTest::newRow("rgAddressSort") << "rgAddressSort"
                                       << "Sort Address Book Entries by:";
        QTest::newRow("rgTimeFormat") << "rgTimeFormat"
                                      << "Time Format";
    }
    void captions() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        RecordingHost host;
        TfPrefs prefs(host);
        QObject* control = prefs.findChild<QObject*>(name);
        QVERIFY2(control, qPrintable(name));
        const QString text = control->property("text").isValid()
                                 ? control->property("text").toString()
                                 : control->property("title").toString();
        QCOMPARE(text, caption);
    }

    void labels() {
        RecordingHost host;
        TfPrefs prefs(host);
        QStringList texts;
        for (QLabel* l : prefs.findChildren<QLabel*>()) texts << l->text();
        for (const char* t :
             {"Preferences", "Address Book File   (i.e. C:\\Pilot\\YourName\\Address\\address.dat)",
              "Date Book File   (i.e. C:\\Pilot\\YourName\\Datebook\\datebook.dat)",
              "MemoPad File   (i.e. C:\\Pilot\\YourName\\Memopad\\memopad.dat)",
              "To Do List File   (i.e. C:\\Pilot\\YourName\\Todo\\todo.dat)", "Password", "Font",
              "Week begins on:", "Start Time:", "End Time:", ":00", "For up to ", "days",
              "For the latest version, visit my web site at "})
            QVERIFY2(texts.contains(QString::fromLatin1(t)), t);
        QCOMPARE(prefs.cbWeekDay->itemText(0), QStringLiteral("Sunday"));
        QCOMPARE(prefs.cbWeekDay->itemText(1), QStringLiteral("Monday"));
        QCOMPARE(prefs.cgClickMode->Button(1)->text(), QStringLiteral("Toggle Show/Hide"));
        QCOMPARE(prefs.rgAddressSort->Button(1)->text(), QStringLiteral("Company, Last Name"));
        QCOMPARE(prefs.rgTimeFormat->Button(1)->text(), QStringLiteral("24 Hour"));
        // The carriers of the alarm settings are never shown.
        Open(prefs);
        prefs.PrefPages->setCurrentIndex(TfPrefs::kDateBook);
        for (QWidget* w :
             {static_cast<QWidget*>(prefs.chSounds), static_cast<QWidget*>(prefs.eAlarmWAV),
              static_cast<QWidget*>(prefs.cbShowMissedAlarms),
              static_cast<QWidget*>(prefs.RzSEDays)})
            QVERIFY(!w->isVisible());
    }

    // ---- Opening: the dialog read ---------------------------------------------------------

    void read_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no file, memo path") << ""
                                            << "beMPFile"
                                            << "C:\\pilot\\YourName\\memopad\\memopad.dat";
        QTest::newRow("no file, to-do path") << ""
                                             << "beTDFile"
                                             << "C:\\pilot\\YourName\\todo\\todo.dat";
        QTest::newRow("no file, private") << ""
                                          << "cbPrivate"
                                          << "1";
        QTest::newRow("no file, deleted") << ""
                                          << "cbDeleted"
                                          << "0";
        QTest::newRow("no file, alarms") << ""
                                         << "cbAlarmsEnabled"
                                         << "1";
        QTest::newRow("no file, start") << ""
                                        << "eStartTime"
                                        << "9";
        QTest::newRow("no file, end") << ""
                                      << "eEndTime"
                                      << "17";
        QTest::newRow("no file, sound file") << ""
                                             << "eAlarmWAV"
                                             << "ding.wav";
        QTest::newRow("no file, sound") << ""
                                        << "chSounds"
                                        << "1";
        QTest::newRow("no file, time format") << ""
                                              << "rgTimeFormat"
                                              << "0";
        QTest::newRow("address path") << "[ADDRESSBOOK]\nAddressBookFile=/d/a.dat\n"
                                      << "beABFile"
                                      << "/d/a.dat";
        QTest::newRow("date book path, other case") << "[datebook]\ndatebookfile=/d/db.dat\n"
                                                    << "beDBFile"
                                                    << "/d/db.dat";
        QTest::newRow("to-do path, section spelt ToDoList") << "[ToDoList]\nToDoListFile=/d/t.dat\n"
                                                            << "beTDFile"
                                                            << "/d/t.dat";
        QTest::newRow("deleted 2 is true") << "[SETTINGS]\nShowDeleted=2\n"
                                           << "cbDeleted"
                                           << "1";
        QTest::newRow("private yes is default") << "[SETTINGS]\nShowPrivate=yes\n"
                                                << "cbPrivate"
                                                << "1";
        QTest::newRow("Monday") << "[DATEBOOK]\nWeekStartDay=1\n"
                                << "cbWeekDay"
                                << "1";
        QTest::newRow("toggle") << "[SETTINGS]\nTrayClickMode=1\n"
                                << "cgClickMode"
                                << "1";
        QTest::newRow("tray mode 2 ticks none") << "[SETTINGS]\nTrayClickMode=2\n"
                                                << "cgClickMode"
                                                << "none";
        QTest::newRow("company") << "[ADDRESSBOOK]\nSortOrder=1\n"
                                 << "rgAddressSort"
                                 << "1";
        QTest::newRow("alpha") << "[MEMOPAD]\nAlphaMemos=1\n"
                               << "cbAlpha"
                               << "1";
        QTest::newRow("24 hour") << "[DATEBOOK]\nMilitaryTime=1\n"
                                 << "rgTimeFormat"
                                 << "1";
        QTest::newRow("start 7") << "[DATEBOOK]\nStartTime=7\n"
                                 << "eStartTime"
                                 << "7";
        QTest::newRow("start abc shows 9") << "[DATEBOOK]\nStartTime=abc\n"
                                           << "eStartTime"
                                           << "9";
        QTest::newRow("end 30 shows 23") << "[DATEBOOK]\nEndTime=30\n"
                                         << "eEndTime"
                                         << "23";
        QTest::newRow("missed days") << "[DATEBOOK]\nMissedAlarmDays=12\n"
                                     << "RzSEDays"
                                     << "12";
        QTest::newRow("missed days 45 at the end") << "[DATEBOOK]\nMissedAlarmDays=45\n"
                                                   << "RzSEDays"
                                                   << "30";
        QTest::newRow("timed off") << "[DATEBOOK]\nShowTimed=0\n"
                                   << "cbShowTimed"
                                   << "0";
        QTest::newRow("untimed off") << "[DATEBOOK]\nShowUntimed=0\n"
                                     << "cbShowUntimed"
                                     << "0";
        QTest::newRow("sound file") << "[DATEBOOK]\nAlarmWAV=bell.wav\n"
                                    << "eAlarmWAV"
                                    << "bell.wav";
    }
    void read() {
        QFETCH(QString, ini);
        QFETCH(QString, control);
        QFETCH(QString, expected);
        if (!ini.isEmpty()) WriteText(Path("Wayfinder.ini"), ini.toStdString());
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        QObject* c = prefs.findChild<QObject*>(control);
        QVERIFY(c);
        QString actual;
        if (auto* e = qobject_cast<QLineEdit*>(c))
            actual = e->text();
        else if (auto* b = qobject_cast<QCheckBox*>(c))
            actual = b->isChecked() ? "1" : "0";
        else if (auto* s = qobject_cast<QSpinBox*>(c))
            actual = QString::number(s->value());
        else if (auto* cb = qobject_cast<QComboBox*>(c))
            actual = QString::number(cb->currentIndex());
        else if (auto* g = qobject_cast<RadioGroup*>(c)) {
            actual = "none";
            for (int i = 0; i < g->Count(); ++i)
                if (g->Button(i)->isChecked()) actual = QString::number(i);
        }
        QCOMPARE(actual, expected);
    }

    void readsWindow_data() {
        QTest::addColumn<int>("filterMode");
        QTest::addColumn<QString>("ticked");
        QTest::newRow("0") << 0 << "rbNoFilter";
        QTest::newRow("1") << 1 << "rbHilight";
        QTest::newRow("2") << 2 << "rbShowonly";
        QTest::newRow("7 leaves them") << 7 << "rbHilight";
    }
    void readsWindow() {
        QFETCH(int, filterMode);
        QFETCH(QString, ticked);
        RecordingHost host;
        host.settingsPath = SettingsPath();
        host.findText = QStringLiteral("SMITH");
        host.fontName = QStringLiteral("Courier New");
        TfPrefs prefs(host);
        prefs.rbHilight->setChecked(true);  // from an earlier opening
        host.filterMode = filterMode;
        Open(prefs);
        QCOMPARE(prefs.FindStr->text(), QStringLiteral("SMITH"));
        QVERIFY(prefs.findChild<QRadioButton*>(ticked)->isChecked());
        QCOMPARE(host.fontName, QStringLiteral("Courier New"));  // filling applies nothing
    }

    // ---- OK: the dialog write -------------------------------------------------------------

    void writesEveryKey_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("MemoPadFile") << "MEMOPAD"
                                     << "MemoPadFile"
                                     << "C:\\pilot\\YourName\\memopad\\memopad.dat";
        QTest::newRow("AddressBookFile") << "ADDRESSBOOK"
                                         << "AddressBookFile"
                                         << "C:\\pilot\\YourName\\address\\address.dat";
        QTest::newRow("DateBookFile") << "DATEBOOK"
                                      << "DateBookFile"
                                      << "C:\\pilot\\YourName\\datebook\\datebook.dat";
        QTest::newRow("ToDoListFile") << "TODOLIST"
                                      << "ToDoListFile"
                                      << "C:\\pilot\\YourName\\todo\\todo.dat";
        QTest::newRow("ShowPrivate") << "SETTINGS"
                                     << "ShowPrivate"
                                     << "1";
        QTest::newRow("ShowDeleted") << "SETTINGS"
                                     << "ShowDeleted"
                                     << "0";
        QTest::newRow("FindString") << "SETTINGS"
                                    << "FindString"
                                    << "JONES";
        QTest::newRow("FilterType") << "SETTINGS"
                                    << "FilterType"
                                    << "2";
        QTest::newRow("WeekStartDay") << "DATEBOOK"
                                      << "WeekStartDay"
                                      << "0";
        QTest::newRow("TrayClickMode") << "SETTINGS"
                                       << "TrayClickMode"
                                       << "0";
        QTest::newRow("SortOrder") << "ADDRESSBOOK"
                                   << "SortOrder"
                                   << "0";
        QTest::newRow("AlarmsEnabled") << "DATEBOOK"
                                       << "AlarmsEnabled"
                                       << "1";
        QTest::newRow("ShowTimed") << "DATEBOOK"
                                   << "ShowTimed"
                                   << "1";
        QTest::newRow("ShowUntimed") << "DATEBOOK"
                                     << "ShowUntimed"
                                     << "1";
        QTest::newRow("Password absent") << "SETTINGS"
                                         << "Password"
                                         << "<absent>";
        QTest::newRow("AlphaMemos") << "MEMOPAD"
                                    << "AlphaMemos"
                                    << "0";
        QTest::newRow("FontName") << "SETTINGS"
                                  << "FontName"
                                  << "Courier New";
        QTest::newRow("ShowMissedAlarms") << "DATEBOOK"
                                          << "ShowMissedAlarms"
                                          << "0";
        QTest::newRow("MissedAlarmDays") << "DATEBOOK"
                                         << "MissedAlarmDays"
                                         << "0";
        QTest::newRow("AlarmWAV") << "DATEBOOK"
                                  << "AlarmWAV"
                                  << "ding.wav";
        QTest::newRow("AlarmSound") << "DATEBOOK"
                                    << "AlarmSound"
                                    << "1";
        QTest::newRow("StartTime") << "DATEBOOK"
                                   << "StartTime"
                                   << "9";
        QTest::newRow("EndTime") << "DATEBOOK"
                                 << "EndTime"
                                 << "17";
        QTest::newRow("MilitaryTime") << "DATEBOOK"
                                      << "MilitaryTime"
                                      << "0";
    }
    void writesEveryKey() {
        // No settings file at all: OK, untouched, writes every key of the batch with the
        // dialog defaults and the window's values.
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        RecordingHost host;
        host.settingsPath = SettingsPath();
        host.findText = QStringLiteral("JONES");
        host.filterMode = 2;
        host.fontName = QStringLiteral("Courier New");
        TfPrefs prefs(host);
        Open(prefs);
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        QVERIFY(!prefs.isVisible());
        QCOMPARE(
            QString::fromStdString(ReadKey(SettingsPath(), qPrintable(section), qPrintable(key))),
            expected);
    }

    void writeOrder() {
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        prefs.ePassword->setFocus();
        QTest::keyClicks(prefs.ePassword, "pw");
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        // The keys of each section come in the order OK writes them.
        QFile f(Path("Wayfinder.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList keys;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.contains('=')) keys << QString::fromLatin1(line.left(line.indexOf('=')));
        const QStringList settingsKeys = {"ShowPrivate", "ShowDeleted",   "FindString",
                                          "FilterType",  "TrayClickMode", "Password",
                                          "FontName"};
        const QStringList dateBookKeys = {"DateBookFile",    "WeekStartDay", "AlarmsEnabled",
                                          "ShowTimed",       "ShowUntimed",  "ShowMissedAlarms",
                                          "MissedAlarmDays", "AlarmWAV",     "AlarmSound",
                                          "StartTime",       "EndTime",      "MilitaryTime"};
        auto inOrder = [&](const QStringList& wanted) {
            qsizetype last = -1;
            for (const QString& k : wanted) {
                const qsizetype at = keys.indexOf(k);
                if (at <= last) return false;
                last = at;
            }
            return true;
        };
        QVERIFY2(inOrder(settingsKeys), qPrintable(keys.join(',')));
        QVERIFY2(inOrder(dateBookKeys), qPrintable(keys.join(',')));
        QCOMPARE(keys.size(), 24);
    }

    void writesEdits_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("24 Hour") << "rgTimeFormat"
                                 << "MilitaryTime"
                                 << "1";
        QTest::newRow("Monday") << "cbWeekDay"
                                << "WeekStartDay"
                                << "1";
        QTest::newRow("toggle") << "cgClickMode"
                                << "TrayClickMode"
                                << "1";
        QTest::newRow("company") << "rgAddressSort"
                                 << "SortOrder"
                                 << "1";
        QTest::newRow("start hour up") << "eStartTime"
                                       << "StartTime"
                                       << "10";
        QTest::newRow("end hour up at 23 stays") << "eEndTime"
                                                 << "EndTime"
                                                 << "23";
        QTest::newRow("deleted") << "cbDeleted"
                                 << "ShowDeleted"
                                 << "1";
        QTest::newRow("highlight") << "rbHilight"
                                   << "FilterType"
                                   << "1";
    }
    void writesEdits() {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        WriteText(Path("Wayfinder.ini"), "[DATEBOOK]\nEndTime=23\n");
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        QObject* c = prefs.findChild<QObject*>(control);
        if (auto* g = qobject_cast<RadioGroup*>(c))
            QTest::mouseClick(g->Button(1), Qt::LeftButton, {}, QPoint(5, 8));
        else if (auto* cb = qobject_cast<QComboBox*>(c))
            cb->setCurrentIndex(1);
        else if (auto* s = qobject_cast<QSpinBox*>(c))
            s->stepUp();
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        const char* section =
            (key == "FilterType" || key == "TrayClickMode" || key == "ShowDeleted") ? "SETTINGS"
            : key == "SortOrder"                                                    ? "ADDRESSBOOK"
                                                                                    : "DATEBOOK";
        QCOMPARE(QString::fromStdString(ReadKey(SettingsPath(), section, qPrintable(key))),
                 expected);
    }

    void carriesUnshownValues() {
        // Values the dialog cannot show, and the hidden alarm controls, pass from read to write.
        WriteText(Path("Wayfinder.ini"),
                  "[SETTINGS]\nTrayClickMode=2\n[DATEBOOK]\nWeekStartDay=5\nShowMissedAlarms=1\n"
                  "MissedAlarmDays=12\nAlarmWAV=bell.wav\nAlarmSound=0\n");
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        QVERIFY(prefs.RzSEDays->isEnabled());
        QVERIFY(!prefs.eAlarmWAV->isEnabled());
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        const std::string p = SettingsPath();
        QCOMPARE(ReadKey(p, "SETTINGS", "TrayClickMode"), std::string("2"));
        QCOMPARE(ReadKey(p, "DATEBOOK", "WeekStartDay"), std::string("5"));
        QCOMPARE(ReadKey(p, "DATEBOOK", "ShowMissedAlarms"), std::string("1"));
        QCOMPARE(ReadKey(p, "DATEBOOK", "MissedAlarmDays"), std::string("12"));
        QCOMPARE(ReadKey(p, "DATEBOOK", "AlarmWAV"), std::string("bell.wav"));
        QCOMPARE(ReadKey(p, "DATEBOOK", "AlarmSound"), std::string("0"));
        QCOMPARE(host.trayClickMode, 2);
        QCOMPARE(host.weekStartDay, 5);
    }

    void filterBoxCapitals() {
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        prefs.PrefPages->setCurrentIndex(TfPrefs::kFilters);
        prefs.FindStr->setFocus();
        QTest::keyClicks(prefs.FindStr, "smith & co 1a");
        QCOMPARE(prefs.FindStr->text(), QStringLiteral("SMITH & CO 1A"));
        QTest::mouseClick(prefs.rbShowonly, Qt::LeftButton, {}, QPoint(5, 8));
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        QCOMPARE(ReadKey(SettingsPath(), "SETTINGS", "FindString"), std::string("SMITH & CO 1A"));
        QVERIFY(host.applied);
        QCOMPARE(host.applied->findText, QStringLiteral("SMITH & CO 1A"));
        QCOMPARE(host.applied->filterMode, 2);
    }

    void appliesToWindow() {
        WriteText(Path("Wayfinder.ini"),
                  "[SETTINGS]\nShowPrivate=0\nShowDeleted=1\n[MEMOPAD]\nAlphaMemos=1\n"
                  "[ADDRESSBOOK]\nSortOrder=1\n[DATEBOOK]\nAlarmsEnabled=0\nShowTimed=0\n"
                  "StartTime=6\nEndTime=20\nMilitaryTime=1\nWeekStartDay=1\n"
                  "[TODOLIST]\nToDoListFile=/x/todo.dat\n");
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        QVERIFY(host.applied);
        const PrefsApplied& a = *host.applied;
        QVERIFY(!a.showPrivate);
        QVERIFY(a.showDeleted);
        QVERIFY(a.alphaMemos);
        QCOMPARE(a.addressSortOrder, 1);
        QVERIFY(!a.alarmsEnabled);
        QVERIFY(!a.showTimed);
        QVERIFY(a.showUntimed);
        QCOMPARE(a.dayStartHour, 6);
        QCOMPARE(a.dayEndHour, 20);
        QVERIFY(a.militaryTime);
        QCOMPARE(a.toDoListPath, std::string("/x/todo.dat"));
        QCOMPARE(host.rebuilds, 1);
        QCOMPARE(host.weekStartDay, 1);
        QCOMPARE(host.trayClickMode, 0);
        QCOMPARE(host.loads, 0);  // a path is missing
    }

    // ---- The password ---------------------------------------------------------------------

    void passwordBox_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("absent") << "<absent>" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("legacy of blanks") << "@@@" << false;
        QTest::newRow("legacy") << QString::fromLatin1("\xa6\xca\xc6") << true;  // "Sec"
        QTest::newRow("current") << "current" << true;
    }
    void passwordBox() {
        QFETCH(QString, stored);
        QFETCH(bool, placeholder);
        std::string value =
            stored == "current" ? MakeStoredPassword("Secret") : Utf8ToLatin1(stored);
        if (stored != "<absent>")
            WriteText(Path("Wayfinder.ini"), "[SETTINGS]\nPassword=" + value + "\n");
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        QCOMPARE(prefs.ePassword->text(), placeholder ? TfPrefs::PasswordPlaceholder() : QString());
        QVERIFY(!prefs.ePassword->text().contains(QStringLiteral("Sec")));
    }

    void passwordStore_data() {
        QTest::addColumn<QString>("stored");    // "legacy", "current" or "none"
        QTest::addColumn<QString>("action");    // "untouched", "emptied" or a new password
        QTest::addColumn<QString>("expected");  // "unchanged", "empty", "current:<password>"
        QTest::newRow("legacy untouched stays legacy") << "legacy"
                                                       << "untouched"
                                                       << "unchanged";
        QTest::newRow("current untouched") << "current"
                                           << "untouched"
                                           << "unchanged";
        QTest::newRow("none untouched stays absent") << "none"
                                                     << "untouched"
                                                     << "absent";
        QTest::newRow("legacy emptied") << "legacy"
                                        << "emptied"
                                        << "empty";
        QTest::newRow("current emptied") << "current"
                                         << "emptied"
                                         << "empty";
        QTest::newRow("new on none") << "none"
                                     << "New Pass"
                                     << "current:New Pass";
        QTest::newRow("new replaces legacy") << "legacy"
                                             << "Other"
                                             << "current:Other";
        QTest::newRow("blanks around are trimmed") << "none"
                                                   << "  Pad  "
                                                   << "current:Pad";
        QTest::newRow("only blanks removes") << "legacy"
                                             << "   "
                                             << "empty";
    }
    void passwordStore() {
        QFETCH(QString, stored);
        QFETCH(QString, action);
        QFETCH(QString, expected);
        std::string before;
        if (stored == "legacy") before = "\xa6\xca\xc6";  // "Sec" in the legacy form
        if (stored == "current") before = MakeStoredPassword("Secret");
        if (stored != "none")
            WriteText(Path("Wayfinder.ini"), "[SETTINGS]\nPassword=" + before + "\n");
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        prefs.PrefPages->setCurrentIndex(TfPrefs::kDisplay);
        prefs.ePassword->setFocus();
        QCoreApplication::processEvents();
        if (action == "emptied") {
            prefs.ePassword->selectAll();
            QTest::keyClick(prefs.ePassword, Qt::Key_Delete);
        } else if (action != "untouched") {
            QTest::keyClicks(prefs.ePassword, action);  // typing replaces the placeholder
        }
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        const std::string after = ReadKey(SettingsPath(), "SETTINGS", "Password");
        if (expected == "unchanged") {
            QCOMPARE(after, before);
        } else if (expected == "absent") {
            QCOMPARE(after, std::string("<absent>"));
        } else if (expected == "empty") {
            QCOMPARE(after, std::string());
        } else {
            const std::string password = expected.mid(8).toStdString();
            QVERIFY(IsCurrentPasswordForm(after));
            QVERIFY(CheckPassword(after, password));
            QVERIFY(after.find(password) == std::string::npos);
        }
    }

    // ---- Paths, picks and reloads ---------------------------------------------------------

    void pathChangedFlag() {
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        QVERIFY(!prefs.PathChanged());
        Open(prefs);
        QVERIFY(prefs.PathChanged());  // the boxes were empty before the first opening
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        QVERIFY(!prefs.PathChanged());
        Open(prefs);
        QVERIFY(!prefs.PathChanged());  // the same texts again
        prefs.beMPFile->setFocus();
        QTest::keyClicks(prefs.beMPFile, "x");
        QVERIFY(prefs.PathChanged());
        QTest::mouseClick(prefs.Button2, Qt::LeftButton);  // Cancel keeps it
        QVERIFY(prefs.PathChanged());
        Open(prefs);  // refilled, and the flag still set from before
        QVERIFY(prefs.PathChanged());
    }

    void filePick_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("answer");  // what the file dialog returns
        QTest::addColumn<QString>("expected");
        QTest::newRow("memo chosen") << "beMPFile"
                                     << "/data/m.dat"
                                     << "/data/m.dat";
        QTest::newRow("address chosen") << "beABFile"
                                        << "/data/a.dat"
                                        << "/data/a.dat";
        QTest::newRow("date book chosen") << "beDBFile"
                                          << "/data/d.dat"
                                          << "/data/d.dat";
        QTest::newRow("to-do chosen") << "beTDFile"
                                      << "/data/t.dat"
                                      << "/data/t.dat";
        QTest::newRow("cancelled keeps the text") << "beTDFile"
                                                  << ""
                                                  << "C:\\pilot\\YourName\\todo\\todo.dat";
    }
    void filePick() {
        QFETCH(QString, box);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        FileOpenRequest seen;
        int asked = 0;
        SetFileOpenDialog([&](QWidget*, const FileOpenRequest& r) {
            seen = r;
            ++asked;
            return answer;
        });
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        auto* edit = prefs.findChild<QLineEdit*>(box);
        const QString before = edit->text();
        QTest::mouseClick(prefs.findChild<QToolButton*>(box + "Button"), Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(seen.startPath, before);
        QCOMPARE(seen.filter, QStringLiteral("Data files (*.DAT *.dat);;All files (*)"));
        QCOMPARE(seen.defaultSuffix, QStringLiteral("dat"));
        QCOMPARE(edit->text(), expected);
    }

    void qtFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("data files") << "Data files (*.DAT)|*.DAT|All files (*.*)|*.*"
                                    << "Data files (*.DAT *.dat);;All files (*)";
        QTest::newRow("several patterns") << "Texts|*.txt;*.LOG"
                                          << "Texts (*.txt *.TXT *.LOG *.log)";
        QTest::newRow("a lone description") << "Data files"
                                            << "";
    }
    void qtFilter() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(QtFileFilter(filter.toStdString()), expected);
    }

    void okReloadsWhenAllExist_data() {
        QTest::addColumn<QString>("missing");  // which of the four files is left out
        QTest::addColumn<int>("loads");
        QTest::newRow("all four") << "" << 1;
        QTest::newRow("no memo pad") << "memopad" << 0;
        QTest::newRow("no address book") << "address" << 0;
        QTest::newRow("no date book") << "datebook" << 0;
        QTest::newRow("no to-do list") << "todo" << 0;
    }
    void okReloadsWhenAllExist() {
        QFETCH(QString, missing);
        QFETCH(int, loads);
        const QString root = Path("data");
        QDir(root).removeRecursively();
        const QStringList files = WriteFourFiles(root);
        for (const QString& f : files)
            if (!missing.isEmpty() && f.contains("/" + missing + "/")) QFile::remove(f);
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        prefs.beMPFile->setText(files[0]);
        prefs.beABFile->setText(files[1]);
        prefs.beDBFile->setText(files[2]);
        prefs.beTDFile->setText(files[3]);
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        QCOMPARE(host.loads, loads);
        QVERIFY(!prefs.PathChanged());
        // The Reload button tests the same four boxes.
        Open(prefs);
        QTest::mouseClick(prefs.Button3, Qt::LeftButton);
        QCOMPARE(host.loads, 2 * loads);
    }

    void okWithoutPathChangeDoesNotReload() {
        const QStringList files = WriteFourFiles(Path("data"));
        WriteText(Path("Wayfinder.ini"),
                  "[MEMOPAD]\nMemoPadFile=" + files[0].toStdString() + "\n[ADDRESSBOOK]\n" +
                      "AddressBookFile=" + files[1].toStdString() +
                      "\n[DATEBOOK]\nDateBookFile=" + files[2].toStdString() +
                      "\n[TODOLIST]\nToDoListFile=" + files[3].toStdString() + "\n");
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        QCOMPARE(host.loads, 1);  // the first OK of a run
        Open(prefs);
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        QCOMPARE(host.loads, 1);  // nothing changed since
    }

    void writeFailureStopsOk_data() {
        QTest::addColumn<QString>("settings");
        QTest::newRow("under a file") << "blocker/Wayfinder.ini";
        QTest::newRow("a folder") << "folder.ini";
    }
    void writeFailureStopsOk() {
        QFETCH(QString, settings);
        WriteText(Path("blocker"), "not a folder");
        QDir().mkpath(Path("folder.ini"));
        RecordingHost host;
        host.settingsPath = Path(settings).toStdString();
        host.filterMode = 0;
        TfPrefs prefs(host);
        Open(prefs);
        QTest::mouseClick(prefs.rbShowonly, Qt::LeftButton, {}, QPoint(5, 8));
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        QCOMPARE(host.errors.size(), 1);
        QCOMPARE(host.errors.front(),
                 QStringLiteral("Unable to write to ") + QString::fromStdString(host.settingsPath));
        QVERIFY(!host.applied);  // nothing reached the window
        QCOMPARE(host.filterMode, 0);
        QCOMPARE(host.rebuilds, 0);
        QCOMPARE(host.loads, 0);
        QVERIFY(prefs.PathChanged());
        QVERIFY(prefs.isVisible());  // still open, for Cancel or another try
        QVERIFY(!QFileInfo(QString::fromStdString(host.settingsPath)).isFile());
        QTest::mouseClick(prefs.Button2, Qt::LeftButton);
    }

    // ---- Cancel and the font --------------------------------------------------------------

    void cancelStoresNothingButKeepsFont() {
        WriteText(Path("Wayfinder.ini"), "[SETTINGS]\nFontName=Arial\n");
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        prefs.PrefPages->setCurrentIndex(TfPrefs::kDisplay);
        QTest::mouseClick(prefs.cbDeleted, Qt::LeftButton, {}, QPoint(5, 8));
        const int other = prefs.RzFontComboBox1->findText(QStringLiteral("Liberation Mono"));
        QVERIFY(other >= 0);
        prefs.RzFontComboBox1->setCurrentIndex(other);
        QCOMPARE(host.fontName, QStringLiteral("Liberation Mono"));  // at once
        QTest::keyClick(&prefs, Qt::Key_Escape);
        QVERIFY(!prefs.isVisible());
        QCOMPARE(host.fontName, QStringLiteral("Liberation Mono"));  // Cancel does not undo it
        QVERIFY(!host.applied);
        QFile f(Path("Wayfinder.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[SETTINGS]\nFontName=Arial\n"));
        // The next opening refills the box from the window's font, and OK stores it.
        Open(prefs);
        QVERIFY(!prefs.cbDeleted->isChecked());
        QCOMPARE(prefs.RzFontComboBox1->currentFont().family(), QStringLiteral("Liberation Mono"));
        QTest::mouseClick(prefs.Button1, Qt::LeftButton);
        QCOMPARE(ReadKey(SettingsPath(), "SETTINGS", "FontName"), std::string("Liberation Mono"));
    }

    void defaultFont() {
        RecordingHost host;
        host.settingsPath = SettingsPath();
        host.fontName = QStringLiteral("Liberation Mono");
        TfPrefs prefs(host);
        Open(prefs);
        QTest::mouseClick(prefs.Button4, Qt::LeftButton);
        QCOMPARE(host.fontName, QStringLiteral("Arial"));
    }

    // ---- Pages ----------------------------------------------------------------------------

    void pages_data() {
        QTest::addColumn<QList<int>>("openings");  // -1 the last page, else the page
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("first time Files") << QList<int>{-1} << QList<int>{TfPrefs::kFiles};
        QTest::newRow("filter then last") << QList<int>{TfPrefs::kFilters, -1}
                                          << QList<int>{TfPrefs::kFilters, TfPrefs::kFilters};
        QTest::newRow("display then last") << QList<int>{TfPrefs::kDisplay, -1}
                                           << QList<int>{TfPrefs::kDisplay, TfPrefs::kDisplay};
    }
    void pages() {
        QFETCH(QList<int>, openings);
        QFETCH(QList<int>, shown);
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        QList<int> seen;
        for (int page : openings) {
            QTimer::singleShot(0, &prefs, [&] {
                seen << prefs.CurrentPage();
                prefs.reject();
            });
            if (page < 0)
                prefs.Execute();
            else
                prefs.Execute(TfPrefs::Page(page));
        }
        QCOMPARE(seen, shown);
    }

    // ---- About ----------------------------------------------------------------------------

    void aboutLink() {
        RecordingHost host;
        host.settingsPath = SettingsPath();
        TfPrefs prefs(host);
        Open(prefs);
        prefs.PrefPages->setCurrentIndex(TfPrefs::kAbout);
        QUrl opened;
        UrlLabel::SetOpener([&](const QUrl& url) { opened = url; });
        QTest::mouseClick(prefs.UrlLabel1, Qt::LeftButton);
        QCOMPARE(opened, QUrl(QString::fromLatin1(TfPrefs::kWebAddress)));
        QApplication::clipboard()->clear();
        QMenu* menu = prefs.UrlLabel1->PopupMenu();
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().front()->text(), QStringLiteral("Copy"));
        menu->actions().front()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(TfPrefs::kWebAddress));
    }

    // ---- Pictures of the pages for the documentation --------------------------------------

    void screenshots() {
        const QByteArray out = qgetenv("LODESTAR_SCREENSHOTS");
        if (out.isEmpty()) QSKIP("set LODESTAR_SCREENSHOTS to a folder to write the pictures");
        WriteText(Path("Wayfinder.ini"),
                  "[MEMOPAD]\nMemoPadFile=/home/me/pilot/memopad/memopad.dat\n"
                  "[ADDRESSBOOK]\nAddressBookFile=/home/me/pilot/address/address.dat\n"
                  "[DATEBOOK]\nDateBookFile=/home/me/pilot/datebook/datebook.dat\n"
                  "[TODOLIST]\nToDoListFile=/home/me/pilot/todo/todo.dat\n");
        RecordingHost host;
        host.settingsPath = SettingsPath();
        host.findText = QStringLiteral("LUNCH");
        host.filterMode = 1;
        host.fontName = QStringLiteral("Arial");
        TfPrefs prefs(host);
        Open(prefs);
        const char* names[] = {"prefs-files", "prefs-display", "prefs-datebook", "prefs-filters",
                               "prefs-about"};
        for (int i = 0; i < 5; ++i) {
            prefs.PrefPages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            const QString file =
                QDir(QString::fromLocal8Bit(out)).filePath(names[i] + QString(".png"));
            QVERIFY(prefs.grab().save(file));
        }
    }

  private:
    static std::string Utf8ToLatin1(const QString& s) { return s.toLatin1().toStdString(); }
};

QTEST_MAIN(TestPrefs)
#include "test_prefs.moc"
