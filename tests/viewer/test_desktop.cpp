// The window on a Linux desktop: the stored place kept on a connected screen, data file paths
// under the home folder, and the files reloaded when they change on disk.

#include <QFileInfo>
#include <QSignalSpy>

#include "common/HomePath.h"
#include "settings/IniFile.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/viewer/ViewerSupport.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

fixtures::MemoPadBuilder TwoMemos() {
    fixtures::MemoPadBuilder b;
    b.Memo(1, "Groceries").Memo(2, "Budget");
    return b;
}

// A 1920 x 1080 screen with a 30-pixel panel at the top, and optionally a second one of the
// same size to its left (negative positions).
std::vector<ScreenArea> Screens(bool withLeftScreen) {
    std::vector<ScreenArea> screens{{{0, 0, 1920, 1080}, {0, 30, 1920, 1050}}};
    if (withLeftScreen) screens.push_back({{-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1080}});
    return screens;
}

constexpr int kRight = 100000;
constexpr int kBottom = 100000;

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }
    void cleanup() { SetScreens({}); }

    void storedPlaceOnAConnectedScreen_data() {
        QTest::addColumn<bool>("leftScreen");
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("inside") << false << QPoint(300, 100) << QPoint(300, 100);
        // kRight and kBottom: against that edge of the available area, by the frame's size.
        QTest::newRow("off to the right") << false << QPoint(2500, 100) << QPoint(kRight, 100);
        QTest::newRow("off the top") << false << QPoint(300, -400) << QPoint(300, 30);
        QTest::newRow("off the bottom left") << false << QPoint(-900, 5000)
                                             << QPoint(0, kBottom);
        QTest::newRow("on a second screen to the left") << true << QPoint(-1500, 200)
                                                        << QPoint(-1500, 200);
        QTest::newRow("left screen unplugged") << false << QPoint(-1500, 200) << QPoint(0, 200);
    }
    void storedPlaceOnAConnectedScreen() {
        QFETCH(bool, leftScreen);
        QFETCH(QPoint, stored);
        QFETCH(QPoint, placed);
        SetScreens([leftScreen] { return Screens(leftScreen); });
        DataFolder data;
        data.WriteFiles(TwoMemos());
        data.WriteSettings({{{"SETTINGS", "Left"}, std::to_string(stored.x())},
                            {{"SETTINGS", "Top"}, std::to_string(stored.y())}});
        auto viewer = StartViewer(data.Settings());
        // The first showing reads the place again, with the same rule, now that the frame
        // around the window is known.
        viewer->show();
        const QSize frame = viewer->frameGeometry().size();
        if (placed.x() == kRight) placed.setX(1920 - frame.width());
        if (placed.y() == kBottom) placed.setY(1080 - frame.height());
        QCOMPARE(viewer->pos(), placed);
        // Nothing is written before the shutdown write.
        QCOMPARE(QString::fromStdString(IniFile(data.Settings()).ReadString("SETTINGS", "Left", "")),
                 QString::number(stored.x()));
    }

    void dataFilesUnderTheHomeFolder() {
        DataFolder data;
        data.WriteFiles(TwoMemos());
        const QString home = QFileInfo(QString::fromStdString(data.MemoPad())).dir().path() + "/..";
        fixtures::ScopedEnv env("HOME", QFileInfo(home).canonicalFilePath().toStdString().c_str());
        data.WriteSettings({{{"MEMOPAD", "MemoPadFile"}, "~/memopad/memopad.dat"},
                            {{"ADDRESSBOOK", "AddressBookFile"}, "~/address.dat"},
                            {{"DATEBOOK", "DateBookFile"}, "~/datebook.dat"},
                            {{"TODOLIST", "ToDoListFile"}, "~/todo.dat"}},
                           /*withPaths=*/false);
        auto viewer = StartViewer(data.Settings());
        QVERIFY(!viewer->InFirstRunState());
        QCOMPARE(viewer->PMemoPad1.Memos().size(), size_t(2));
        QCOMPARE(QString::fromStdString(viewer->CurrentSettings().MemoPadFile),
                 QStringLiteral("~/memopad/memopad.dat"));  // kept as stored
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
