// Reads arbitrary bytes as a database of the handheld's own applications, then every record
// under each of the four layouts; only the reader's refusal and a record's early end may be
// raised. Then the four desktop readers load the same bytes, a database among them being read as
// their source: each either refuses the file or leaves records that every accessor can read.
// The memo pad reads a database from its file in pieces: from a file of the same bytes it shows
// what it shows from memory, or refuses it with the same message.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/ByteReader.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/DesktopFile.h"
#include "datafiles/HandheldSource.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "fuzz/Seams.h"
#include "handheld/HandheldDatabase.h"
#include "handheld/HandheldKind.h"
#include "handheld/HandheldRecords.h"

namespace {

using namespace lodestar;

size_t Decode(HandheldKind kind, std::string_view data) {
    switch (kind) {
        case HandheldKind::Memos:
            return DecodeMemo(data).size();
        case HandheldKind::ToDos: {
            HandheldToDo t = DecodeToDo(data);
            return t.description.size() + t.note.size() + UnpackDay(t.due).value_or(0);
        }
        case HandheldKind::Addresses: {
            HandheldAddress a = DecodeAddress(data);
            size_t n = a.displayedPhone;
            for (const auto& f : a.fields) n += f ? f->size() : 0;
            return n;
        }
        case HandheldKind::DateBook: {
            HandheldEvent e = DecodeEvent(data);
            size_t n = e.Untimed() + (e.exceptions ? e.exceptions->size() : 0);
            if (e.repeat) n += UnpackDay(e.repeat->end).value_or(0);
            return n + e.description.value_or("").size() + e.note.value_or("").size();
        }
    }
    return 0;
}

using fuzz::Check;

// Loads the bytes into a component; false when it refused them, which leaves it empty.
template <typename Component>
bool Load(Component& c, std::string_view bytes) {
    try {
        c.LoadFromBuffer(bytes);
        return true;
    } catch (const WrongFileKind&) {
        Check(c.RecordCount() == 0);
        return false;
    }
}

// A file of this process's own for the bytes of one input, there only while they are read.
const std::string& InputFilePath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_pdb-" + std::to_string(::getpid())))
            .string();
    return path;
}

// Everything a memo pad shows after a load, or the refusal's message.
template <typename F>
std::vector<std::string> MemoPadShown(const F& load) {
    TPMemoPad pad;
    pad.SetInputFile(InputFilePath());
    try {
        load(pad);
    } catch (const WrongFileKind& e) {
        return {"refused", e.what()};
    }
    std::vector<std::string> out = pad.Categories();
    for (const auto& [title, m] : pad.Memos()) {
        out.push_back(std::string(title) + '|' + std::string(m.Text));
        out.push_back(std::to_string(m.RecordId) + ' ' + std::to_string(m.Status) + ' ' +
                      std::to_string(m.Category) + ' ' + std::to_string(m.IsPrivate) +
                      std::to_string(m.IsDeleted));
    }
    out.push_back(std::to_string(pad.Truncated()));
    return out;
}

void CompareMemoPadFromFile(std::string_view bytes) {
    const std::string& path = InputFilePath();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0);
    Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    const auto fromFile = MemoPadShown([](TPMemoPad& pad) { pad.LoadFromInputFile(); });
    ::unlink(path.c_str());
    Check(fromFile == MemoPadShown([&](TPMemoPad& pad) { pad.LoadFromBuffer(bytes); }));
}

// The four readers over the bytes, every record read through its accessors.
size_t LoadComponents(std::string_view bytes, size_t listed) {
    const bool database = LooksLikeHandheldDatabase(bytes);
    size_t sink = 0;
    auto records = [&](int count) {
        // A database gives at most one record per entry of its record list.
        if (database) Check(static_cast<size_t>(count) <= listed);
    };
    TPMemoPad pad;
    if (Load(pad, bytes)) {
        records(pad.RecordCount());
        for (int i = 0; i < pad.RecordCount(); ++i) {
            auto m = pad.Record(i);
            Check(m.CategoryPosition() >= 0 &&
                  static_cast<size_t>(m.CategoryPosition()) < pad.Categories().size());
            sink +=
                m.MemoText().size() + m.Matches("A") + TPMemoPad::MakeTitle(m.MemoText()).size();
        }
    }
    if (database) CompareMemoPadFromFile(bytes);
    TPAddressBook book;
    if (Load(book, bytes)) {
        records(book.RecordCount());
        for (int i = 0; i < book.RecordCount(); ++i) {
            auto a = book.Record(i);
            sink += a.LastFirstName().size() + a.CompanyLastName().size() +
                    a.DisplayedPhone().size() + book.PhoneLabel(a.DisplayedPhoneLabelId()).size() +
                    a.Matches("1") + a.IsDeleted() + a.IsPrivate();
        }
    }
    TPToDoList list;
    if (Load(list, bytes)) {
        records(list.RecordCount());
        for (int i = 0; i < list.RecordCount(); ++i) {
            auto t = list.Record(i);
            if (database) {
                sink += static_cast<size_t>(t.Priority() + t.CategoryPosition()) +
                        TPToDoList::IsDueDate(t.DueDate());
            }
            sink += t.Description().size() + t.HasNote() + t.Matches("A");
        }
    }
    TPDateBook dates;
    if (Load(dates, bytes)) {
        const int count = dates.RecordCount();
        records(count);
        for (const auto& e : dates.StartDayIndex()) Check(e.record >= 0 && e.record < count);
        for (const auto& e : dates.ExceptionIndex()) Check(e.record >= 0 && e.record < count);
        for (int n : dates.RepeatingEvents()) Check(n >= 1 && n <= count);
        for (const auto& a : dates.PendingAlarms()) Check(a.record >= 1 && a.record <= count);
        for (int i = 0; i < count; ++i) {
            auto e = dates.Record(i);
            if (database) {
                sink += static_cast<size_t>(e.StartDateTime() + e.EndDateTime() + e.AlarmAdvance() +
                                            e.RepeatType() + e.RepeatInterval() + e.RepeatEnd());
            }
            for (int day = 36950; day < 37000; day += 7) sink += e.OccursOn(day);
            sink += e.Matches("A") + e.HasNote();
        }
    }
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::kFixedZoneAndClock;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t listed = size >= kHeaderBytes ? BigEndianReader::U16At(bytes, 0x4C) : 0;
    size_t loaded = LoadComponents(bytes, listed);
    HandheldDatabase db;
    try {
        db = ReadHandheldDatabase(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const NotHandheldDatabase&) {
        return loaded == static_cast<size_t>(-1) ? 1 : 0;
    }
    size_t sink = KindOf(db.type, db.creator).has_value() + loaded;
    for (auto kind : {HandheldKind::Memos, HandheldKind::ToDos, HandheldKind::Addresses,
                      HandheldKind::DateBook}) {
        try {
            sink += DecodeAppInfo(kind, db.appInfo).categories.names[0].size();
        } catch (const TruncatedData&) {
        }
        for (const auto& r : db.records) {
            try {
                sink += Decode(kind, r.data);
            } catch (const TruncatedData&) {
            }
        }
    }
    return sink == static_cast<size_t>(-1) ? 1 : 0;
}
