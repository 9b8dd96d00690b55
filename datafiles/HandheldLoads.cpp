// The four components filled from the handheld's own databases instead of the desktop data
// files: the same values in the same places, so that every view reads them unchanged. What
// either side holds that the other cannot is listed in docs/HANDHELD-DATABASES.md.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "common/ByteReader.h"
#include "common/Convert.h"
#include "common/DateTime.h"
#include "common/FileImage.h"
#include "common/SideBySide.h"
#include "common/Text.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/HandheldSource.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "handheld/HandheldRecords.h"

namespace lodestar {

namespace {

// Appends integers and texts to a record store without a string per value.
class ValueWriter {
  public:
    explicit ValueWriter(RecordSink& sink) : sink_(sink) {}
    void Int(long long value) {
        auto r = std::to_chars(number_, number_ + sizeof number_, value);
        sink_.Append(std::string_view(number_, static_cast<size_t>(r.ptr - number_)));
    }
    void Flag(bool value) { sink_.Append(value ? "1" : "0"); }
    void Text(std::string_view handheld) {
        if (handheld.find('\n') == std::string_view::npos) {
            sink_.Append(handheld);
            return;
        }
        text_.clear();
        AppendDesktopText(text_, handheld);
        sink_.Append(text_);
    }
    void Raw(std::string_view value) { sink_.Append(value); }

  private:
    RecordSink& sink_;
    char number_[24];
    std::string text_;
};

// A label of the address database as the desktop reader names it: the database's own text when
// it was renamed or differs from the built-in one, else `builtIn` of the desktop.
std::string AddressLabel(const HandheldAppInfo& info, size_t slot, std::string_view builtIn) {
    const std::string& label = info.labels[slot];
    const bool renamed = ((info.renamedLabels >> slot) & 1) != 0;
    if (!label.empty() && (renamed || label != DefaultAddressLabels()[slot])) return label;
    return std::string(builtIn);
}

// Local date-time number of a day and a time of day, no zone applied: the handheld keeps
// wall-clock times.
DateTime LocalMoment(int day, int hour, int minute) {
    return day + (hour * 60 + minute) / 1440.0;
}

// Where a repeat without an end ends: past the last day the handheld can date, as the desktop
// files mark it.
constexpr int kNoEndYear = 2037;

}  // namespace

namespace {

// A memo database's record texts where they lie in an image already in memory.
class ImageTexts {
  public:
    explicit ImageTexts(std::string_view image) : image_(image) {}
    bool Fetch(size_t begin, size_t, const char*& bytes) {
        bytes = image_.data() + begin;
        return true;
    }

  private:
    std::string_view image_;
};

// A memo database's record texts read from its file a run at a time into one buffer of the
// thread, which stays in the processor's cache while the run is rewritten.
class FileTexts {
  public:
    explicit FileTexts(const OpenedFile& file) : file_(file) {}
    bool Fetch(size_t begin, size_t end, const char*& bytes) {
        const size_t count = end - begin;
        if (count > room_) {
            buffer_.reset(new char[count]);
            room_ = count;
        }
        bytes = buffer_.get();
        return file_.ReadAt(begin, buffer_.get(), count);
    }

  private:
    const OpenedFile& file_;
    std::unique_ptr<char[]> buffer_;
    size_t room_ = 0;
};

// The file's texts are read in runs of about this many bytes: small enough for a core's cache,
// large enough that a read costs little besides its copy.
constexpr size_t kRunBytes = size_t{256} << 10;

// Fills `memos` from `first` on with the database's records, their texts with line breaks as
// the desktop writes them (a carriage return before each line feed) in blocks that never move,
// each just large enough for a run of records of at most `runBytes` (or one longer record).
// Counting and rewriting the texts is most of the load, so a large database is done by several
// threads side by side (one per 8,192 records, at most eight), each with its own Texts
// (`makeTexts()`), into its own blocks and its own places of the list. The records go in
// parts of 1,024 that each thread takes as it gets to them, so that a thread the system holds
// back leaves its share to the others instead of making them wait. Returns the blocks, or
// nothing when a Texts could not fetch a run.
template <typename MakeTexts>
std::optional<std::vector<std::unique_ptr<char[]>>> RewriteMemoRecords(
    const HandheldSource& source, const std::vector<HandheldRecordPlace>& records, size_t runBytes,
    std::vector<MemoPair>& memos, size_t first, const MakeTexts& makeTexts) {
    const size_t n = records.size();
    constexpr size_t kRecordsPerThread = 8192;
    constexpr size_t kRecordsPerPart = 1024;
    const size_t threads = std::clamp<size_t>(
        std::min<size_t>(n / kRecordsPerThread, std::thread::hardware_concurrency()), 1, 8);
    const size_t parts = (n + kRecordsPerPart - 1) / kRecordsPerPart;
    std::vector<std::vector<std::unique_ptr<char[]>>> blocks(parts);
    std::atomic<size_t> nextPart{0};
    std::atomic<bool> failed{false};
    auto rewritePart = [&](size_t part, auto& texts) -> bool {
        const size_t from = part * kRecordsPerPart, to = std::min(n, from + kRecordsPerPart);
        for (size_t i = from, next = from; i < to; i = next) {
            const size_t begin = records[i].begin;
            for (next = i + 1; next < to && records[next].end - begin <= runBytes;) ++next;
            const char* bytes = nullptr;
            if (!texts.Fetch(begin, records[next - 1].end, bytes)) return false;
            auto text = [&](size_t r) {
                return std::string_view(bytes + (records[r].begin - begin),
                                        records[r].end - records[r].begin);
            };
            // Room for the sixteen bytes the rewrite stores at once past a text's last ones.
            size_t room = 16;
            for (size_t r = i; r < next; ++r) room += text(r).size() + CountLineFeeds(text(r));
            char* block = blocks[part].emplace_back(new char[room]).get();
            for (size_t r = i; r < next; ++r) {
                const size_t length = CopyDesktopText(text(r), block);
                TPMemo memo;
                memo.RecordId = static_cast<std::int32_t>(records[r].uniqueId);
                memo.Status = StatusOfAttributes(records[r].attributes);
                memo.IsDeleted = (records[r].attributes & kRecordDelete) != 0;
                memo.IsPrivate = IsSecret(records[r].attributes);
                memo.Category = source.PositionOf(records[r].attributes);
                memo.Text = std::string_view(block, length);
                block += length;
                memos[first + r] = {TPMemoPad::MakeTitle(memo.Text), memo};
            }
        }
        return true;
    };
    auto rewrite = [&] {
        auto texts = makeTexts();
        for (size_t part; !failed.load(std::memory_order_relaxed) &&
                          (part = nextPart.fetch_add(1, std::memory_order_relaxed)) < parts;) {
            if (!rewritePart(part, texts)) failed.store(true, std::memory_order_relaxed);
        }
    };
    // With fewer threads to be had, the parts are left to those there are: a rewrite run once
    // more on this thread finds none left.
    RunSideBySide(threads, [&rewrite](size_t) { rewrite(); });
    if (failed.load()) return std::nullopt;
    std::vector<std::unique_ptr<char[]>> all;
    for (auto& part : blocks)
        for (auto& block : part) all.push_back(std::move(block));
    return all;
}

}  // namespace

void TPMemoPad::LoadDatabase(std::string_view image) {
    HandheldSource source;
    std::vector<HandheldRecordPlace> places;
    try {
        source = LayOutHandheldSource(
            image.size(), [&](size_t k) { return image.substr(0, k); }, DesktopKind::MemoPad,
            inputFile_, places);
    } catch (const WrongFileKind&) {
        Clear();  // a file of another kind leaves nothing behind
        throw;
    }
    categories_ = std::move(source.categories);
    // The texts as they lie in the image: each part is one run.
    const size_t first = memos_.size();
    memos_.resize(first + places.size());
    auto blocks = RewriteMemoRecords(source, places, SIZE_MAX, memos_, first,
                                     [&] { return ImageTexts(image); });
    for (auto& block : *blocks) textBlocks_.push_back(std::move(block));
}

bool TPMemoPad::LoadDatabase(const OpenedFile& file) {
    // The header, the record list and the blocks before the records, read as far as the layout
    // asks for them.
    struct Changed {};
    std::string front;
    auto readFront = [&](size_t k) -> std::string_view {
        if (front.size() < k) {
            const size_t had = front.size();
            front.resize(k);
            if (!file.ReadAt(had, front.data() + had, k - had)) throw Changed{};
        }
        return std::string_view(front).substr(0, k);
    };
    HandheldSource source;
    std::vector<HandheldRecordPlace> places;
    try {
        if (!LooksLikeHandheldDatabase(readFront(std::min(file.Size(), kHeaderBytes))))
            return false;
        source =
            LayOutHandheldSource(file.Size(), readFront, DesktopKind::MemoPad, inputFile_, places);
    } catch (const Changed&) {
        return false;
    } catch (const WrongFileKind&) {
        return false;  // refused by the load of the whole image, as it is then
    }
    // The texts, read where they lie by the threads that rewrite them, so the reading too goes
    // side by side and no image of the whole file is kept. Only pieces read from a file that
    // stayed as it was are kept; else nothing is, and the whole file is read as it is now.
    const size_t first = memos_.size();
    memos_.resize(first + places.size());
    auto blocks = RewriteMemoRecords(source, places, kRunBytes, memos_, first,
                                     [&] { return FileTexts(file); });
    if (!blocks || !file.Unchanged()) {
        memos_.resize(first);
        return false;
    }
    truncated_ = false;
    categories_ = std::move(source.categories);
    for (auto& block : *blocks) textBlocks_.push_back(std::move(block));
    return true;
}

void TPAddressBook::LoadDatabase(std::string_view image) {
    HandheldSource source;
    try {
        source = ReadHandheldSource(image, DesktopKind::AddressBook, inputFile_);
    } catch (const WrongFileKind&) {
        Clear();
        throw;
    }
    for (auto& name : source.categories) categories_.push_back(std::move(name));
    for (size_t k = 0; k < customLabels_.size(); ++k)
        customLabels_[k] = AddressLabel(source.info, kAddrCustom1 + k, "");
    // The phone label numbers 0..7 name the label slots 3..7 and 19..21.
    static constexpr size_t kPhoneSlots[] = {3, 4, 5, 6, 7, 19, 20, 21};
    for (size_t id = 0; id < phoneLabels_.size(); ++id)
        phoneLabels_[id] = AddressLabel(source.info, kPhoneSlots[id], phoneLabels_[id]);

    records_.Expect(source.db.records.size(), image.size());
    ValueWriter out(records_);
    for (const auto& r : source.db.records) {
        HandheldAddress a;
        try {
            a = DecodeAddress(r.data);
        } catch (const TruncatedData&) {
            truncated_ = true;  // the record ends before its layout does: left out
            continue;
        }
        auto text = [&](size_t field) { out.Text(a.fields[field] ? *a.fields[field] : ""); };
        records_.BeginRecord();
        out.Int(r.uniqueId);
        out.Int(StatusOfAttributes(r.attributes));
        out.Int(0);
        text(kAddrLastName);
        text(kAddrFirstName);
        text(kAddrTitle);
        text(kAddrCompany);
        for (size_t k = 0; k < 5; ++k) {
            out.Int(a.phoneLabels[k]);
            text(kAddrPhone1 + k);
        }
        for (size_t field : {kAddrStreet, kAddrCity, kAddrState, kAddrZip, kAddrCountry, kAddrNote})
            text(field);
        out.Flag(IsSecret(r.attributes));
        out.Int(source.PositionOf(r.attributes));
        for (size_t k = 0; k < 4; ++k) text(kAddrCustom1 + k);
        out.Int(a.displayedPhone + 1);
        records_.EndRecord();
    }
}

void TPToDoList::LoadDatabase(std::string_view image) {
    HandheldSource source;
    try {
        source = ReadHandheldSource(image, DesktopKind::ToDoList, inputFile_);
    } catch (const WrongFileKind&) {
        Clear();
        throw;
    }
    for (auto& name : source.categories) categories_.push_back(std::move(name));
    records_.Expect(source.db.records.size(), image.size());
    ValueWriter out(records_);
    for (const auto& r : source.db.records) {
        HandheldToDo t;
        try {
            t = DecodeToDo(r.data);
        } catch (const TruncatedData&) {
            truncated_ = true;
            continue;
        }
        records_.BeginRecord();
        out.Int(r.uniqueId);
        out.Int(StatusOfAttributes(r.attributes));
        out.Int(0);
        out.Text(t.description);
        // The due day at 00:00 in seconds, as the desktop keeps it (no zone); none is the
        // largest count, far past the no-date threshold.
        auto day = t.due == kNoPackedDate ? std::nullopt : UnpackDay(t.due);
        out.Int(day ? (static_cast<long long>(*day) - static_cast<long long>(kUnixEpochDay)) * 86400
                    : 2147483647LL);
        out.Flag(t.completed);
        out.Int(t.priority);
        out.Flag(IsSecret(r.attributes));
        out.Int(source.PositionOf(r.attributes));
        out.Text(t.note);
        records_.EndRecord();
    }
}

void TPDateBook::LoadDatabase(std::string_view image) {
    HandheldSource source;
    try {
        source = ReadHandheldSource(image, DesktopKind::DateBook, inputFile_);
    } catch (const WrongFileKind&) {
        Clear();
        throw;
    }
    categories_ = std::move(source.categories);
    records_.Expect(source.db.records.size(), image.size());
    ValueWriter out(records_);
    bool mondayWeeks = false;
    std::vector<std::uint8_t> weekStarts;
    weekStarts.reserve(source.db.records.size());
    for (const auto& r : source.db.records) {
        HandheldEvent e;
        try {
            e = DecodeEvent(r.data);
        } catch (const TruncatedData&) {
            truncated_ = true;
            continue;
        }
        const auto day = UnpackDay(e.date);
        if (!day) {
            truncated_ = true;  // an event on no calendar day cannot be shown: left out
            continue;
        }
        const int record = static_cast<int>(records_.Count());
        const bool untimed = e.Untimed();
        const DateTime start = untimed ? *day : LocalMoment(*day, e.startHour, e.startMinute);
        const DateTime end = untimed ? *day : LocalMoment(*day, e.endHour, e.endMinute);
        startDays_.push_back({*day, record});

        records_.BeginRecord();
        out.Int(r.uniqueId);
        out.Int(StatusOfAttributes(r.attributes));
        out.Int(0);
        out.Raw(FloatToText(start));
        out.Raw(FloatToText(end));
        out.Text(e.description.value_or(""));
        out.Int(0);  // the desktop's number for the text match has no field here
        out.Text(e.note.value_or(""));
        out.Flag(untimed);
        out.Flag(IsSecret(r.attributes));
        out.Int(source.PositionOf(r.attributes));
        out.Flag(e.alarm.has_value());
        out.Int(e.alarm ? e.alarm->advance : 0);
        out.Int(e.alarm ? e.alarm->unit : 0);
        std::uint8_t weekStart = 0;
        if (e.repeat) {
            const HandheldRepeat& rep = *e.repeat;
            repeating_.push_back(record + 1);
            // The last day on which it may occur, at the start's time of day, so that the
            // alarm of that day's occurrence still counts.
            auto endDay = rep.end == kNoPackedDate ? std::nullopt : UnpackDay(rep.end);
            DateTime repeatEnd = (endDay ? *endDay : EncodeDate(kNoEndYear, 12, 31)) +
                                 (start - static_cast<DateTime>(*day));
            int dayValue = 0, weekValue = 0;
            const DateParts d = DecodeDate(*day);
            switch (rep.type) {
                case kRepeatWeekly:
                    dayValue = rep.repeatOn & 0x7F;
                    weekStart = rep.weekStart == 1 ? 1 : 0;
                    break;
                case kRepeatMonthlyByWeekday:
                    dayValue = rep.repeatOn % 7;
                    weekValue = rep.repeatOn / 7;
                    break;
                case kRepeatMonthlyByDate:
                    dayValue = d.day;
                    break;
                case kRepeatYearly:
                    dayValue = d.day;
                    weekValue = d.month - 1;
                    break;
                default:
                    break;
            }
            out.Int(rep.type);
            out.Int(rep.frequency);
            out.Raw(FloatToText(repeatEnd));
            out.Int(dayValue);
            out.Int(weekValue);
        } else {
            for (int k = 0; k < 5; ++k) out.Int(0);
        }
        if (e.exceptions)
            for (std::uint16_t packed : *e.exceptions)
                if (auto x = UnpackDay(packed)) exceptions_.push_back({*x, record});
        records_.EndRecord();
        weekStarts.push_back(weekStart);
        mondayWeeks = mondayWeeks || weekStart != 0;
    }
    if (mondayWeeks) weekStarts_ = std::move(weekStarts);
    FinishLoad();
}

}  // namespace lodestar
