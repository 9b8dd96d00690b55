#pragma once
// What the window tests share: a temporary folder with the four desktop data files and a
// settings file written by the fixture builders, the seams set to fixed answers (clock, zone,
// formats, message box), and a window started on them.

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "builders/AddressBookBuilder.h"
#include "builders/DateBookBuilder.h"
#include "builders/DrawingDbBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "common/Clock.h"
#include "common/DateTime.h"
#include "common/FormatSettings.h"
#include "common/TimeZone.h"
#include "handheld/convert/DesktopConversion.h"
#include "tests/viewer/FramePart.h"
#include "viewer/ui/DrawingPage.h"
#include "viewer/ui/MemViewer.h"
#include "viewer/ui/MemoPage.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/Seams.h"

namespace lodestar::testing {

/// The messages the error box would have shown.
inline std::vector<QString>& Messages() {
    static std::vector<QString> messages;
    return messages;
}

/// Fixed answers for every seam: 2026-03-14 10:20:30, UTC, US formats, a recording error box.
inline void SetFixedSeams() {
    SetClock([] { return EncodeDateTime(2026, 3, 14, 10, 20, 30); });
    SetTimeZone([] { return TimeZoneInfo{}; });
    SetFormatSettings(FormatSettings{});
    Messages().clear();
    SetMessageBox([](QWidget*, MessageKind, const QString&, const QString& text) {
        Messages().push_back(text);
    });
}

/// A desktop data file image written at `path` as the handheld's database of `kind`, as
/// lodestar-convert writes it.
inline void WriteDatabase(HandheldKind kind, const std::string& desktopImage,
                          const std::string& path) {
    fixtures::WriteFile(path, WriteHandheldDatabase(ConvertDesktopFile(kind, desktopImage, {}).db));
}

/// Settings file keys: {section, key} -> value.
using Keys = std::map<std::pair<std::string, std::string>, std::string>;

/// A folder with the four files, a drawing database and a settings file.
class DataFolder {
  public:
    DataFolder() { QDir(dir_.path()).mkpath("memopad"); }

    std::string Path(const QString& relative) const {
        return (dir_.path() + "/" + relative).toStdString();
    }
    std::string MemoPad() const { return Path("memopad/memopad.dat"); }
    std::string Address() const { return Path("address.dat"); }
    std::string ToDo() const { return Path("todo.dat"); }
    std::string DateBook() const { return Path("datebook.dat"); }
    std::string Drawings() const { return Path("Backup/MemoPlusDrawingDB.PDB"); }
    std::string Settings() const { return Path("lodestar.ini"); }

    /// The memo pad file and three small valid files for the others.
    void WriteFiles(const fixtures::MemoPadBuilder& memos) {
        memos.WriteTo(MemoPad());
        fixtures::AddressBookBuilder().WriteTo(Address());
        fixtures::ToDoBuilder().WriteTo(ToDo());
        fixtures::DateBookBuilder().WriteTo(DateBook());
    }
    void WriteDrawings(const fixtures::DrawingDbBuilder& drawings) {
        QDir(dir_.path()).mkpath("Backup");
        drawings.WriteTo(Drawings());
    }

    /// The settings file: the four paths, then the given keys ({section, key} -> value).
    void WriteSettings(const Keys& keys = {}, bool withPaths = true) {
        std::map<std::string, std::map<std::string, std::string>> sections;
        if (withPaths) {
            sections["MEMOPAD"]["MemoPadFile"] = MemoPad();
            sections["ADDRESSBOOK"]["AddressBookFile"] = Address();
            sections["DATEBOOK"]["DateBookFile"] = DateBook();
            sections["TODOLIST"]["ToDoListFile"] = ToDo();
        }
        for (const auto& [name, value] : keys) sections[name.first][name.second] = value;
        std::string text;
        for (const auto& [section, values] : sections) {
            text += "[" + section + "]\n";
            for (const auto& [key, value] : values) text += key + "=" + value + "\n";
        }
        fixtures::WriteFile(Settings(), text);
    }
    QByteArray SettingsBytes() const {
        QFile f(QString::fromStdString(Settings()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private:
    QTemporaryDir dir_;
};

// Four files with records in several categories; `extra` adds one more record to each.
inline void WriteFilesInCategories(const DataFolder& data, bool extra = false) {
    fixtures::MemoPadBuilder memos;
    memos.Category(1, "Business").Category(2, "Personal");
    const int memoCount = extra ? 7 : 6;
    for (int i = 0; i < memoCount; ++i)
        memos.Memo(10 + i, "Memo " + std::to_string(i) + "\r\nits text", i % 3);
    memos.WriteTo(data.MemoPad());

    fixtures::AddressBookBuilder book;
    book.Category(1, "Business");
    int id = 0;
    for (const char* last : {"Baker", "Miller", "Zorn", "Adams"}) {
        fixtures::AddressRecord r;
        r.id = ++id;
        r.lastName = last;
        r.category = id % 2;
        book.Add(r);
    }
    if (extra) {
        fixtures::AddressRecord r;
        r.id = ++id;
        r.lastName = "Young";
        book.Add(r);
    }
    book.WriteTo(data.Address());

    fixtures::ToDoBuilder toDos;
    toDos.Category(1, "Errands");
    const int toDoCount = extra ? 6 : 5;
    for (int i = 0; i < toDoCount; ++i) {
        fixtures::ToDoItem t;
        t.id = 100 + i;
        t.description = "To do " + std::to_string(i);
        t.priority = 1 + i % 3;
        t.category = i % 2;
        toDos.Add(t);
    }
    toDos.WriteTo(data.ToDo());

    fixtures::DateBookBuilder dates;
    const int eventCount = extra ? 4 : 3;
    for (int i = 0; i < eventCount; ++i) {
        fixtures::DateBookEvent e;
        e.id = 200 + i;
        e.start = fixtures::UtcSeconds(2026, 3, 14, 9 + i);
        e.end = e.start + 1800;
        e.description = "Event " + std::to_string(i);
        dates.Event(e);
    }
    dates.WriteTo(data.DateBook());
}

/// A window on a settings file, after FormCreate.
inline std::unique_ptr<TfMemViewer> StartViewer(const std::string& settingsPath,
                                                bool withTray = false, bool* started = nullptr) {
    auto viewer =
        std::make_unique<TfMemViewer>(QStringList{QString::fromStdString(settingsPath)}, withTray);
    bool ok = viewer->FormCreate();
    if (started) *started = ok;
    // The pages left for after the first paint, built now as the shown window builds them.
    viewer->FinishLoading();
    return viewer;
}

/// The settings file of `data` with `keys` and, unless they name one, `activePage`; the window
/// started on it and, with `show`, shown and exposed (null when it never is).
inline std::unique_ptr<TfMemViewer> StartOnPage(DataFolder& data, Keys keys,
                                                const std::string& activePage, bool show) {
    keys.emplace(std::make_pair("SETTINGS", "ActivePage"), activePage);
    data.WriteSettings(keys);
    auto viewer = StartViewer(data.Settings());
    if (show) {
        viewer->show();
        if (!QTest::qWaitForWindowExposed(viewer.get())) return nullptr;
    }
    return viewer;
}

/// The texts of a list's rows.
inline QStringList RowTexts(const RowList* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

/// The picture of one list row as the list paints it.
inline QImage RenderedRow(RowList* list, int row) {
    list->scrollTo(list->model()->index(row, 0));
    QRect rect = list->RowRect(row);
    QImage all = list->viewport()->grab().toImage();
    return all.copy(rect);
}

/// Whether a colour occurs among the pixels of an image.
inline bool HasColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb()) return true;
    return false;
}

}  // namespace lodestar::testing
