#include "datafiles/ToDoList.h"

#include "common/Convert.h"
#include "common/FileImage.h"
#include "common/Text.h"
#include "datafiles/HandheldSource.h"
#include "datafiles/PieceLoad.h"

namespace lodestar {

void TPToDoList::Clear() {
    categories_.clear();
    records_.Clear();
    truncated_ = false;
}

void TPToDoList::LoadFromInputFile() {
    // An empty list reads its file in pieces: the records are copied out as they are read, so no
    // image of the whole file is held. Clear puts an empty list back as it was.
    LoadFile(
        inputFile_, Count() == 0 && categories_.empty() && !truncated_,
        [this](ByteReader& in) { LoadDesktop(in); }, [this] { Clear(); },
        [this](const std::string& image) { LoadFromBuffer(image); });
}

void TPToDoList::LoadFromBuffer(std::string_view data) {
    if (LooksLikeHandheldDatabase(data)) {
        LoadDatabase(data);
        return;
    }
    ByteReader in(data);
    LoadDesktop(in);
}

void TPToDoList::LoadDesktop(ByteReader& in) {
    FileHeader header;
    try {
        header = ReadFileHeader(in, true);
    } catch (const TruncatedData&) {
        // Not even the header is whole: no categories but "Unfiled" and no records.
        categories_.emplace_back("Unfiled");
        truncated_ = true;
        return;
    }
    for (auto& name : header.categories) categories_.push_back(std::move(name));

    RecordLayout layout;
    layout.fields = kFields;
    layout.kind = DesktopKind::ToDoList;
    layout.file = inputFile_;
    layout.categoryField = kCategoryField;
    layout.code3HasValue = true;  // the due date
    try {
        PlainRecordHooks hooks;
        if (ReadRecordsWith(in, layout, header.positions, records_, hooks)) truncated_ = true;
    } catch (const WrongFileKind&) {
        Clear();  // a file of another kind leaves nothing behind
        throw;
    }
    records_.ReleaseSpareText();
}

std::string_view ToDoRecordView::Field(int index) const {
    return list_->Records().Value(static_cast<size_t>(index_), static_cast<size_t>(index));
}

std::string_view ToDoRecordView::Description() const {
    return Field(TPToDoList::kDescription);
}
std::string_view ToDoRecordView::Note() const {
    return Field(TPToDoList::kNote);
}
bool ToDoRecordView::IsCompleted() const {
    return Field(TPToDoList::kCompleted) == "1";
}
bool ToDoRecordView::IsPrivate() const {
    return Field(TPToDoList::kPrivate) != "0";
}

DateTime ToDoRecordView::DueDate() const {
    // Stored seconds since 1970 taken as they are, without a time-zone correction.
    return StrToFloat(Field(TPToDoList::kDueDate)) / kSecondsPerDay + kUnixEpochDay;
}

int ToDoRecordView::Priority() const {
    return StrToInt(Field(TPToDoList::kPriority));
}

int ToDoRecordView::CategoryPosition() const {
    return StrToInt(Field(TPToDoList::kCategory));
}

bool ToDoRecordView::HasNote() const {
    return !Trim(Note()).empty();
}

bool ToDoRecordView::IsDeleted() const {
    auto s = Field(TPToDoList::kStatus);
    return IsDeletedStatus(s);
}

bool ToDoRecordView::Matches(std::string_view find) const {
    if (Trim(find).empty()) return false;
    for (int i = TPToDoList::kDescription; i <= TPToDoList::kNote; ++i)
        if (MatchesFind(Field(i), find)) return true;
    return false;
}

}  // namespace lodestar
