// The program's start makes only the page group on show before the first paint and the others
// after it, one per event (PageMaking::AfterFirstPaint): once made they are the same controls,
// in the same states, with the same rows and the same Tab order, as those of a window that makes
// them all at once; a page asked for before its turn is made at once, before the others; Ctrl+F
// opens the find page before it is made; an end before the pages are made writes the settings
// a window with every page writes; and the real program's start is the one that defers.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/Calendar.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

// Records in several categories in every file, and a memo with a drawing.
void WriteData(DataFolder& data) {
    WriteFilesInCategories(data);
    data.WriteDrawings(
        fixtures::DrawingDbBuilder("G010G201").G010(10, "d", fixtures::FilledDrawing(0)));
}

// The settings of every run: the address category is past the last entry ("All").
void WriteSettings(DataFolder& data, const QString& startOn, const QString& font) {
    Keys keys{{{"SETTINGS", "ActivePage"}, startOn.toStdString()},
              {{"MEMOPAD", "Category"}, "1"},
              {{"ADDRESSBOOK", "Category"}, "99"},
              {{"TODOLIST", "Category"}, "1"}};
    if (!font.isEmpty()) keys[{"SETTINGS", "FontName"}] = font.toStdString();
    data.WriteSettings(keys);
}

std::unique_ptr<TfMemViewer> Started(DataFolder& data, PageMaking making) {
    auto viewer = std::make_unique<TfMemViewer>(
        QStringList{QString::fromStdString(data.Settings())}, false, making);
    if (!viewer->FormCreate()) return nullptr;
    return viewer;
}

// Shows the window; the window that defers lets its own events make and build every page (it
// has pages to make after the first paint, so it says when it is done), the other builds the
// pages due at once. False when the pages are not all made and built.
bool ShownAndBuilt(TfMemViewer& viewer, PageMaking making) {
    QSignalSpy built(&viewer, &TfMemViewer::pagesBuilt);
    viewer.show();
    if (!QTest::qWaitForWindowExposed(&viewer)) return false;
    if (making == PageMaking::AtOnce)
        viewer.FinishLoading();
    else if (built.isEmpty() && !built.wait(10000))
        return false;
    QCoreApplication::processEvents();
    return viewer.AllPagesMade();
}

// One line per control of every stack page, depth first in the order of making: its class,
// name, place, visibility, font, focus and what it shows.
void Describe(const QWidget* w, int depth, QStringList& lines) {
    const QRect g = w->geometry();
    QString line = QString(depth, ' ') +
                   QString("%1 %2 %3,%4 %5x%6 %7%8 focus %9 font %10")
                       .arg(w->metaObject()->className(), w->objectName())
                       .arg(g.x())
                       .arg(g.y())
                       .arg(g.width())
                       .arg(g.height())
                       .arg(w->isHidden() ? "hidden" : "shown", w->isEnabled() ? "" : " disabled")
                       .arg(static_cast<int>(w->focusPolicy()))
                       .arg(w->font().toString());
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        line += " [" + b->text() + "]" + (b->isChecked() ? " checked" : "");
    if (auto* l = qobject_cast<const QLabel*>(w)) line += " [" + l->text() + "]";
    if (auto* e = qobject_cast<const QLineEdit*>(w)) line += " [" + e->text() + "]";
    if (auto* t = qobject_cast<const QTextEdit*>(w)) line += " [" + t->toPlainText() + "]";
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStringList entries;
        for (int i = 0; i < c->count(); ++i) entries << c->itemText(i);
        line += " [" + entries.join('|') + "] at " + QString::number(c->currentIndex());
    }
    if (auto* r = qobject_cast<const RowList*>(w))
        line += " rows [" + RowTexts(r).join('|') + "] at " + QString::number(r->currentRow());
    if (auto* c = qobject_cast<const TCalendar*>(w))
        line += " date " + QString::number(c->CalendarDate());
    lines << line;
    for (const QObject* child : w->children())
        if (auto* cw = qobject_cast<const QWidget*>(child); cw && !cw->isWindow())
            Describe(cw, depth + 1, lines);
}

// The controls Tab reaches, in their order, while `sheet` is on show: the page's and the
// button panel's, as the window's focus chain holds them.
QStringList TabOrder(const TfMemViewer& viewer, const QWidget* sheet) {
    const auto* panel = FramePart<QWidget>(&viewer, "ButtonPanel");
    QStringList names;
    const QWidget* w = &viewer;
    do {
        w = w->nextInFocusChain();
        const bool on = (sheet->isAncestorOf(w) && w->isVisibleTo(sheet)) ||
                        (panel->isAncestorOf(w) && w->isVisibleTo(panel));
        if (on && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            names << QString("%1 %2").arg(w->metaObject()->className(), w->objectName());
    } while (w != &viewer);
    return names;
}

// Everything of the window a page's making could change.
QStringList WindowState(const TfMemViewer& viewer) {
    QStringList lines;
    const auto* stack = FramePart<QStackedWidget>(&viewer, "PageControl1");
    for (int i = 0; i < stack->count(); ++i) {
        Describe(stack->widget(i), 0, lines);
        lines << "Tab: " + TabOrder(viewer, stack->widget(i)).join(", ");
    }
    const QWidget* focus = viewer.focusWidget();
    lines << QString("page %1, focus %2, shown date %3, selected event %4")
                 .arg(static_cast<int>(viewer.CurrentPage()))
                 .arg(focus ? focus->objectName() : QString("none"))
                 .arg(viewer.Work().ShownDate())
                 .arg(viewer.Work().SelectedEvent() ? viewer.Work().SelectedEvent()->record : -1);
    return lines;
}

// The stack pages that have their controls.
int PagesWithControls(const TfMemViewer& viewer) {
    const auto* stack = FramePart<QStackedWidget>(&viewer, "PageControl1");
    int made = 0;
    for (int i = 0; i < stack->count(); ++i)
        if (!stack->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) ++made;
    return made;
}

bool HasControls(const TfMemViewer& viewer, Page page) {
    return !viewer.PageWidget(page)->findChildren<QWidget*>().isEmpty();
}

// What a test does to the window before it is shown (NoFiles: it starts without data files).
enum class Before { Nothing, ToDoButton, NextWeek, NoFiles };

void Act(TfMemViewer& viewer, Before act) {
    if (act == Before::ToDoButton) FramePart<QToolButton>(&viewer, "SpeedButton3")->click();
    if (act == Before::NextWeek) FramePart<QToolButton>(&viewer, "SpeedButton11")->click();
}

}  // namespace

Q_DECLARE_METATYPE(Before)

class TestPageMaking : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }

    void pagesMadeAfterTheFirstPaintAreThoseMadeWithTheWindow_data() {
        QTest::addColumn<QString>("startOn");
        QTest::addColumn<QString>("font");
        QTest::addColumn<Before>("before");
        QTest::addColumn<int>("stackPages");  // of the group on show
        struct Row {
            const char* name;
            const char* startOn;
            Before before;
            int stackPages;
        };
        const Row rows[] = {
            {"memos", "MemoPad", Before::Nothing, 1},
            {"addresses", "AddressBook", Before::Nothing, 1},
            {"to-dos", "ToDoList", Before::Nothing, 4},
            {"month", "MonthView", Before::Nothing, 1},
            {"day", "DayView", Before::Nothing, 1},
            {"to-do button before the first paint", "MemoPad", Before::ToDoButton, 1},
            {"next week before the month page is made", "DayView", Before::NextWeek, 1},
            {"first run", "MemoPad", Before::NoFiles, 1},
        };
        for (const char* font : {"", "DejaVu Serif"})
            for (const Row& r : rows)
                QTest::newRow(qPrintable(QString("%1 %2").arg(r.name, font)))
                    << r.startOn << font << r.before << r.stackPages;
    }
    void pagesMadeAfterTheFirstPaintAreThoseMadeWithTheWindow() {
        QFETCH(QString, startOn);
        QFETCH(QString, font);
        QFETCH(Before, before);
        QFETCH(int, stackPages);
        DataFolder data;
        if (before != Before::NoFiles) WriteData(data);

        QStringList atOnce;
        {
            WriteSettings(data, startOn, font);
            auto viewer = Started(data, PageMaking::AtOnce);
            QVERIFY(viewer);
            QVERIFY(viewer->AllPagesMade());
            Act(*viewer, before);
            QVERIFY(ShownAndBuilt(*viewer, PageMaking::AtOnce));
            atOnce = WindowState(*viewer);
        }

        WriteSettings(data, startOn, font);
        auto viewer = Started(data, PageMaking::AfterFirstPaint);
        QVERIFY(viewer);
        // Before the first paint only the page group on show has its controls.
        QCOMPARE(PagesWithControls(*viewer), stackPages);
        QVERIFY(HasControls(*viewer, viewer->CurrentPage()));
        Act(*viewer, before);
        if (before == Before::ToDoButton) {
            // Brought forward: made and built at once, before the pages whose turn came first.
            QCOMPARE(viewer->CurrentPage(), Page::ToDo);
            QVERIFY(HasControls(*viewer, Page::TDShow));
            QVERIFY(!HasControls(*viewer, Page::AddBook));
            QVERIFY(!RowTexts(FramePart<RowList>(viewer.get(), "TDListBox")).isEmpty());
        }
        QVERIFY(ShownAndBuilt(*viewer, PageMaking::AfterFirstPaint));
        QCOMPARE(WindowState(*viewer), atOnce);
    }

    void findKeyOpensTheFindPageBeforeItIsMade() {
        DataFolder data;
        WriteData(data);
        WriteSettings(data, "MemoPad", "");
        auto viewer = Started(data, PageMaking::AfterFirstPaint);
        QVERIFY(viewer);
        // Shown and active, but not painted yet: no page is made after the first paint.
        viewer->setUpdatesEnabled(false);
        viewer->show();
        viewer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(viewer.get()));
        QVERIFY(!HasControls(*viewer, Page::Find));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(viewer->CurrentPage(), Page::Find);
        QCOMPARE(QApplication::focusWidget(), FramePart<QLineEdit>(viewer.get(), "FindBox"));
        QVERIFY(!HasControls(*viewer, Page::AddBook));

        // Once every page is made, the key is the find page's own, and only its own.
        QSignalSpy built(viewer.get(), &TfMemViewer::pagesBuilt);
        viewer->setUpdatesEnabled(true);
        QVERIFY(built.wait(10000));
        viewer->ShowPage(Page::MemoPad);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(viewer->CurrentPage(), Page::Find);
    }

    void anEndBeforeThePagesAreMadeWritesTheSameSettings_data() {
        QTest::addColumn<QString>("startOn");
        for (const char* page : {"MemoPad", "AddressBook", "ToDoList", "DayView"})
            QTest::newRow(page) << page;
    }
    void anEndBeforeThePagesAreMadeWritesTheSameSettings() {
        QFETCH(QString, startOn);
        DataFolder data;
        WriteData(data);
        QByteArray written[2];
        for (PageMaking making : {PageMaking::AtOnce, PageMaking::AfterFirstPaint}) {
            WriteSettings(data, startOn, "");
            auto viewer = Started(data, making);
            QVERIFY(viewer);
            viewer.reset();
            written[static_cast<int>(making)] = data.SettingsBytes();
        }
        QVERIFY(written[0].contains("LastShutdown"));
        QCOMPARE(written[1], written[0]);
    }

    void theProgramMakesThePagesNotOnShowAfterTheFirstPaint() {
        DataFolder data;
        WriteData(data);
        WriteSettings(data, "MemoPad", "");
        int all = 0;
        {
            auto viewer = Started(data, PageMaking::AtOnce);
            QVERIFY(viewer);
            all = PagesWithControls(*viewer);
        }
        WriteSettings(data, "MemoPad", "");
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner |
                                                          QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime.path() + "/no-bus");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(LODESTAR_HARNESS, {"--pages-made", QString::fromStdString(data.Settings())});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        QCOMPARE(out, QString("pages-made 1\npages-made %1\n").arg(all));
    }
};

QTEST_MAIN(TestPageMaking)
#include "test_pagemaking.moc"
