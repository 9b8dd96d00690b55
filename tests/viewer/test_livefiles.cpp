// The watcher of the shown files, on real files in a temporary folder: rewritten in place,
// replaced by a rename, removed and put back, cut short and completed. Settle() is called
// directly where the timing is not the point; one case goes through the real watcher.

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

#include "datafiles/MemoPad.h"
#include "tests/fixtures/MemoPadBuilder.h"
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

bool ReadsWhole(const QString& path) {
    TPMemoPad pad;
    pad.SetInputFile(path.toStdString());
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
        live_->Watch({path_, other_});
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

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_, other_;
    std::unique_ptr<LiveFiles> live_;
};

QTEST_GUILESS_MAIN(TestLiveFiles)
#include "test_livefiles.moc"
