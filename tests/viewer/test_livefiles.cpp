// The watcher of the shown files, on real files in a temporary folder: rewritten in place,
// replaced by a rename, removed and put back, cut short and completed. Settle() is called
// directly where the timing is not the point; one case goes through the real watcher.

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "builders/MemoPadBuilder.h"
#include "datafiles/MemoPad.h"
#include "viewer/ui/LiveFiles.h"

using namespace lodestar;

namespace {

fixtures::MemoPadBuilder Memos(int count) {
    fixtures::MemoPadBuilder b;
    for (int i = 1; i <= count; ++i) b.Memo(i, "Memo " + std::to_string(i));
    return b;
}

// The memo pad file as the desktop software leaves it half written: cut inside a record.
void WriteCut(const QString& path, int count) {
    std::string bytes = Memos(count).Build();
    bytes.resize(bytes.size() - 5);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

bool ReadsWhole(const std::string& path) {
    TPMemoPad pad;
    pad.SetInputFile(path);
    pad.LoadFromInputFile();
    return !pad.Truncated();
}

}  // namespace

class TestLiveFiles : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        path_ = dir_->path() + "/memopad.dat";
        other_ = dir_->path() + "/todo.dat";
        Memos(2).WriteTo(path_.toStdString());
        Memos(1).WriteTo(other_.toStdString());
        live_ = std::make_unique<LiveFiles>();
        live_->SetCompleteCheck(ReadsWhole);
        live_->Watch({path_.toStdString(), other_.toStdString()});
    }

    void unchangedFilesGiveNoReload() {
        QSignalSpy due(live_.get(), &LiveFiles::ReloadDue);
        live_->Settle();
        QCOMPARE(due.count(), 0);
    }

    void rewrittenInPlace() {
        QSignalSpy due(live_.get(), &LiveFiles::ReloadDue);
        Memos(3).WriteTo(path_.toStdString());
        live_->Settle();
        QCOMPARE(due.count(), 1);
        live_->Settle();  // nothing new since
        QCOMPARE(due.count(), 1);
    }

    void replacedByRename() {
        QSignalSpy due(live_.get(), &LiveFiles::ReloadDue);
        QString temp = dir_->path() + "/memopad.new";
        Memos(2).WriteTo(temp.toStdString());  // the same bytes: only the file is new
        QVERIFY(::rename(QFile::encodeName(temp), QFile::encodeName(path_)) == 0);
        live_->Settle();
        QCOMPARE(due.count(), 1);
    }

    void removedThenPutBack() {
        QSignalSpy due(live_.get(), &LiveFiles::ReloadDue);
        QVERIFY(QFile::remove(path_));
        live_->Settle();
        QCOMPARE(due.count(), 0);  // the old data stays on screen
        Memos(4).WriteTo(path_.toStdString());
        live_->Settle();
        QCOMPARE(due.count(), 1);
    }

    void cutShortThenCompleted() {
        QSignalSpy due(live_.get(), &LiveFiles::ReloadDue);
        WriteCut(path_, 5);
        live_->Settle();
        QCOMPARE(due.count(), 0);  // waits for the writer to finish
        Memos(5).WriteTo(path_.toStdString());
        live_->Settle();
        QCOMPARE(due.count(), 1);
    }

    void cutShortAndStayingSoIsShownWithItsCompleteRecords() {
        QSignalSpy due(live_.get(), &LiveFiles::ReloadDue);
        WriteCut(path_, 5);
        live_->Settle();
        QCOMPARE(due.count(), 0);
        live_->Settle();  // one settle time later, still the same cut file
        QCOMPARE(due.count(), 1);
    }

    void theWatcherItselfNoticesARewrite() {
        QSignalSpy due(live_.get(), &LiveFiles::ReloadDue);
        live_->SetSettleMs(50);
        Memos(6).WriteTo(other_.toStdString());
        QVERIFY(due.wait(5000));
        QCOMPARE(due.count(), 1);
    }

    void theWatcherNoticesFilesByTheirBytes_data() {
        QTest::addColumn<bool>("byRename");
        QTest::newRow("rewritten in place") << false;
        QTest::newRow("replaced by a rename") << true;
    }
    void theWatcherNoticesFilesByTheirBytes() {
        // A folder and a file whose names are no UTF-8 (one byte 0xE9 each), watched through
        // the kernel's notifications, the settle time running on its own.
        QFETCH(bool, byRename);
        const std::string folder = dir_->path().toStdString() + "/caf\xE9";
        QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
        const std::string path = folder + "/m\xE9mo.dat";
        Memos(1).WriteTo(path);
        LiveFiles live;
        live.SetCompleteCheck(ReadsWhole);
        live.SetSettleMs(50);
        live.Watch({path});
        QSignalSpy due(&live, &LiveFiles::ReloadDue);
        if (byRename) {
            Memos(2).WriteTo(path + ".new");
            QCOMPARE(::rename((path + ".new").c_str(), path.c_str()), 0);
        } else {
            Memos(2).WriteTo(path);
        }
        QVERIFY(due.wait(5000));
        QCOMPARE(due.count(), 1);
        // After a rename the new file is the one watched.
        Memos(3).WriteTo(path);
        QVERIFY(due.wait(5000));
        QCOMPARE(due.count(), 2);
        std::filesystem::remove_all(folder);
    }

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_, other_;
    std::unique_ptr<LiveFiles> live_;
};

QTEST_GUILESS_MAIN(TestLiveFiles)
#include "test_livefiles.moc"
