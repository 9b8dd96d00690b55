#include "datafiles/AddressBook.h"

#include "common/Convert.h"
#include "common/FileImage.h"
#include "common/Text.h"

namespace lodestar {

namespace {

const std::string kEmpty;

constexpr std::array<const char*, 8> kPhoneLabelNames = {
    "Work", "Home", "Fax", "Other", "E-Mail", "Main", "Pager", "Mobile",
};

// Label k is the text between line feed k-1 and line feed k; a last line without its line
// feed still counts when it holds text. Labels that find no text are empty.
std::array<std::string, 4> CustomLabelsOf(std::string_view header) {
    std::array<std::string, 4> labels;
    size_t k = 0;
    while (k < labels.size() && !header.empty()) {
        size_t lf = header.find('\n');
        labels[k++] = std::string(header.substr(0, lf));
        if (lf == std::string_view::npos) break;
        header.remove_prefix(lf + 1);
    }
    return labels;
}

}  // namespace

const std::string& TPAddressBook::CustomLabel(int k) const {
    return k >= 1 && k <= 4 ? customLabels_[static_cast<size_t>(k - 1)] : kEmpty;
}

const std::string& TPAddressBook::PhoneLabel(int id) const {
    return id >= 0 && id <= 7 ? phoneLabels_[static_cast<size_t>(id)] : kEmpty;
}

void TPAddressBook::Clear() {
    categories_.clear();
    records_.Clear();
    truncated_ = false;
}

void TPAddressBook::LoadFromInputFile() {
    std::string image = ReadWholeFile(inputFile_);
    LoadFromBuffer(image);
}

void TPAddressBook::LoadFromBuffer(std::string_view data) {
    for (size_t i = 0; i < phoneLabels_.size(); ++i) phoneLabels_[i] = kPhoneLabelNames[i];
    ByteReader in(data);
    FileHeader header;
    try {
        header = ReadFileHeader(in, true);
    } catch (const TruncatedData&) {
        // Not even the header is whole: no categories but "Unfiled", no labels, no records.
        categories_.emplace_back("Unfiled");
        customLabels_ = {};
        truncated_ = true;
        return;
    }
    customLabels_ = CustomLabelsOf(header.secondHeader);
    for (auto& name : header.categories) categories_.push_back(std::move(name));

    RecordLayout layout;
    layout.fields = kFields;
    layout.kind = DesktopKind::AddressBook;
    layout.file = inputFile_;
    layout.categoryField = kCategoryField;
    layout.code3HasValue = false;  // a code-3 field of an address adds nothing
    try {
        if (ReadRecords(in, layout, header.positions, records_)) truncated_ = true;
    } catch (const WrongFileKind&) {
        Clear();  // a file of another kind leaves nothing behind
        throw;
    }
}

std::string_view TPAddressBook::Phone(int k) const {
    if (k < 1 || k > 5) return {};
    return Field(kPhone1LabelId + 2 * (k - 1) + 1);
}

int TPAddressBook::PhoneLabelId(int k) const {
    if (k < 1 || k > 5) return 0;
    return IntField(kPhone1LabelId + 2 * (k - 1));
}

std::string_view TPAddressBook::Custom(int k) const {
    if (k < 1 || k > 4) return {};
    return Field(kCustom1 + k - 1);
}

int TPAddressBook::IntField(int index) const {
    return TryStrToInt(Field(index)).value_or(0);
}

bool TPAddressBook::IsDeleted() const {
    auto s = Field(kStatus);
    return IsDeletedStatus(s);
}

int TPAddressBook::DisplayedPhoneNumber() const {
    int n = IntField(kDisplayedPhone);
    return n >= 1 && n <= 5 ? n : 0;
}

std::string_view TPAddressBook::DisplayedPhone() const {
    int n = DisplayedPhoneNumber();
    return n ? Phone(n) : std::string_view();
}

int TPAddressBook::DisplayedPhoneLabelId() const {
    int n = DisplayedPhoneNumber();
    return n ? PhoneLabelId(n) : 0;
}

std::string TPAddressBook::LastFirstName() const {
    auto last = Trim(LastName());
    auto first = Trim(FirstName());
    std::string s(last);
    if (!s.empty() && !first.empty()) s += ", ";
    s += first;
    if (s.empty()) s = Trim(Company());
    if (s.empty()) s = "-Unnamed-";
    return s;
}

std::string TPAddressBook::CompanyLastName() const {
    auto company = Trim(Company());
    auto last = Trim(LastName());
    std::string s(company);
    if (!s.empty() && !last.empty()) s += ", ";
    s += last;
    if (s.empty()) s = LastFirstName();
    return s;
}

bool TPAddressBook::MatchesFindString() const {
    if (Trim(findString_).empty()) return false;
    for (int i = kLastName; i <= kCustom1 + 3; ++i)
        if (MatchesFind(Field(i), findString_)) return true;
    return false;
}

}  // namespace lodestar
