#include "datafiles/ToDoList.h"

#include "common/Convert.h"
#include "common/FileImage.h"
#include "common/MappedImage.h"
#include "common/Text.h"
#include "datafiles/HandheldSource.h"

namespace lodestar {

void TPToDoList::Clear() {
    categories_.clear();
    records_.Clear();
    truncated_ = false;
}

void TPToDoList::LoadFromInputFile() {
    // Read through a mapping of the file, so its bytes are not first copied into fresh memory.
    // A load on top of loaded records reads a copy: a mapped read that has to be done again
    // must start from an empty list.
    if (!categories_.empty() || Count() > 0) {
        LoadFromBuffer(ReadWholeFile(inputFile_));
        return;
    }
    {
        MappedImage image(inputFile_);
        try {
            LoadFromBuffer(image.Bytes());
        } catch (...) {
            if (image.Intact()) throw;
        }
        if (image.Intact()) return;
    }
    // The file changed while it was read: what was read may mix two versions; read it again.
    Clear();
    LoadFromBuffer(ReadWholeFile(inputFile_));
}

void TPToDoList::LoadFromBuffer(std::string_view data) {
    if (LooksLikeHandheldDatabase(data)) {
        LoadDatabase(data);
        return;
    }
    ByteReader in(data);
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
