// The regional formats taken from a locale (the pure rules of the window are tested without Qt
// in tests/viewmodel).

#include <QLocale>
#include <QTest>

#include "common/FormatSettings.h"
#include "viewer/ui/Seams.h"

using namespace lodestar;

// Checks the format settings built from a QLocale against three locales, one data row each. A row
// gives the expected short date pattern, date separator and month-and-day pattern, and then one
// fixed moment is formatted with "c", so the date and time parts are checked together in a single
// text.
class TestSeams : public QObject {
    Q_OBJECT
  private slots:
    void localeFormats_data();
    void localeFormats();
};

void TestSeams::localeFormats_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<char>("dateSeparator");
    QTest::addColumn<QString>("dueDate");
    QTest::addColumn<QString>("example");  // 2026-03-04 13:05:09, short date and long time
    QTest::newRow("en_US") << "en_US"
                           << "M/d/yy" << '/' << "M/d"
                           << "3/4/26 1:05:09 PM";
    // The pattern keeps '/' as a placeholder and the separator is held apart: dd/MM/yy with '.'
    // formats as 04.03.26. The due date pattern carries the real separator itself, and drops the
    // year and the leading zeros.
    QTest::newRow("de_DE") << "de_DE"
                           << "dd/MM/yy" << '.' << "d.M"
                           << "04.03.26 13:05:09";
    QTest::newRow("en_GB") << "en_GB"
                           << "dd/MM/yyyy" << '/' << "d/M"
                           << "04/03/2026 13:05:09";
}

void TestSeams::localeFormats() {
    QFETCH(QString, locale);
    QFETCH(QString, shortDate);
    QFETCH(char, dateSeparator);
    QFETCH(QString, dueDate);
    QFETCH(QString, example);
    FormatSettings fs = FormatSettingsFromLocale(QLocale(locale));
    QCOMPARE(QString::fromStdString(fs.ShortDateFormat), shortDate);
    QCOMPARE(fs.DateSeparator, dateSeparator);
    QCOMPARE(QString::fromStdString(ShortDueDateFormat(fs.ShortDateFormat, fs.DateSeparator)),
             dueDate);
    QString got =
        QString::fromStdString(FormatDateTime("c", EncodeDateTime(2026, 3, 4, 13, 5, 9), fs));
    // Some locales put a narrow no-break space before AM/PM.
    got.replace(QChar(0x202F), ' ');
    QCOMPARE(got, example);
}

QTEST_MAIN(TestSeams)
#include "test_seams.moc"
