#include "datafiles/ToDoList.h"

#include "common/Convert.h"
#include "common/FileImage.h"
#include "common/Text.h"

namespace lodestar {

void TPToDoList::Clear() {
    categories_.clear();
    records_.Clear();
    truncated_ = false;
}

void TPToDoList::LoadFromInputFile() {
    std::string image = ReadWholeFile(inputFile_);
    LoadFromBuffer(image);
}

void TPToDoList::LoadFromBuffer(std::string_view data) {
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
        if (ReadRecords(in, layout, header.positions, records_)) truncated_ = true;
    } catch (const WrongFileKind&) {
        Clear();  // a file of another kind leaves nothing behind
        throw;
    }
}

DateTime TPToDoList::DueDate() const {
    // Stored seconds since 1970 taken as they are, without a time-zone correction.
    return StrToFloat(Field(kDueDate)) / kSecondsPerDay + kUnixEpochDay;
}

int TPToDoList::Priority() const {
    return StrToInt(Field(kPriority));
}

int TPToDoList::CategoryPosition() const {
    return StrToInt(Field(kCategory));
}

bool TPToDoList::HasNote() const {
    return !Trim(Note()).empty();
}

bool TPToDoList::IsDeleted() const {
    auto s = Field(kStatus);
    return IsDeletedStatus(s);
}

bool TPToDoList::MatchesFindString() const {
    if (Trim(findString_).empty()) return false;
    for (int i = kDescription; i <= kNote; ++i)
        if (MatchesFind(Field(i), findString_)) return true;
    return false;
}

}  // namespace lodestar
