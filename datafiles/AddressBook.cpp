/*
 * Loads an address book from a handheld database or a desktop file and gives typed access to its
 * records. Both load paths set the standard phone label names first; the desktop path then reads
 * the header for categories and custom labels, and after it the records. A record view holds no
 * texts of its own: it looks each field up in the book by record and field index, and the names
 * and phones it displays are worked out from those fields on every call.
 */
#include "datafiles/AddressBook.h"

#include "common/Convert.h"
#include "common/FileImage.h"
#include "common/Text.h"
#include "datafiles/HandheldSource.h"
#include "datafiles/PieceLoad.h"

namespace lodestar {

namespace {

// The label getters return references, so an index out of range needs an empty string that
// outlives the call.
const std::string kEmpty;

// The position is the label id that PhoneLabel takes: 0 is "Work", 7 is "Mobile".
constexpr std::array<const char*, 8> kPhoneLabelNames = {
    "Work", "Home", "Fax", "Other", "E-Mail", "Main", "Pager", "Mobile",
};

// Label k is the text between line feed k-1 and line feed k; a last line without its line
// feed still counts when it holds text. Labels that find no text are empty.
std::array<std::string, 4> CustomLabelsOf(std::string_view header) {
    std::array<std::string, 4> labels;
    size_t k = 0;
    // Empty lines keep their place: "Red\n\nBlue" gives "Red", "", "Blue", "". Text after the
    // fourth line is ignored.
    while (k < labels.size() && !header.empty()) {
        size_t lf = header.find('\n');
        labels[k++] = std::string(header.substr(0, lf));
        if (lf == std::string_view::npos) break;
        header.remove_prefix(lf + 1);
    }
    return labels;
}

}  // namespace

// Custom labels count from 1, unlike the phone label ids below, which count from 0.
const std::string& TPAddressBook::CustomLabel(int k) const {
    return k >= 1 && k <= 4 ? customLabels_[static_cast<size_t>(k - 1)] : kEmpty;
}

const std::string& TPAddressBook::PhoneLabel(int id) const {
    return id >= 0 && id <= 7 ? phoneLabels_[static_cast<size_t>(id)] : kEmpty;
}

// Both sets of labels stay as they are, which is why the undo step of LoadFromInputFile restores
// them itself.
void TPAddressBook::Clear() {
    categories_.clear();
    records_.Clear();
    truncated_ = false;
}

void TPAddressBook::LoadFromInputFile() {
    // An empty book reads its file in pieces: the records are copied out as they are read, so no
    // image of the whole file is held. Clear and the labels as they were put it back.
    const auto customLabels = customLabels_;
    const auto phoneLabels = phoneLabels_;
    // LoadDesktop does not set the phone label names, so they are set here, as LoadFromBuffer
    // does.
    auto load = [this](ByteReader& in) {
        SetPhoneLabelNames();
        LoadDesktop(in);
    };
    auto undo = [&] {
        Clear();
        customLabels_ = customLabels;
        phoneLabels_ = phoneLabels;
    };
    // The undo step empties the book, so reading in pieces is offered only when there is nothing
    // in it to lose; a book marked as truncated does not count as empty either.
    LoadFile(inputFile_, Count() == 0 && categories_.empty() && !truncated_, load, undo,
             [this](const std::string& image) { LoadFromBuffer(image); });
}

void TPAddressBook::SetPhoneLabelNames() {
    for (size_t i = 0; i < phoneLabels_.size(); ++i) phoneLabels_[i] = kPhoneLabelNames[i];
}

void TPAddressBook::LoadFromBuffer(std::string_view data) {
    SetPhoneLabelNames();
    // This test must come before the desktop reader, which would take the same bytes for a desktop
    // header.
    if (LooksLikeHandheldDatabase(data)) {
        LoadDatabase(data);
        return;
    }
    ByteReader in(data);
    LoadDesktop(in);
}

// Categories are added to those already held, while the custom labels are replaced.
void TPAddressBook::LoadDesktop(ByteReader& in) {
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
        PlainRecordHooks hooks;
        // A true result only marks the book as truncated; the records read up to then are kept.
        if (ReadRecordsWith(in, layout, header.positions, records_, hooks)) truncated_ = true;
    } catch (const WrongFileKind&) {
        Clear();  // a file of another kind leaves nothing behind
        throw;
    }
    records_.ReleaseSpareText();
}

// Each named getter below ends up here. The view reaches the texts through the book, so the book
// must outlive it.
std::string_view AddressRecordView::Field(int index) const {
    return book_->Records().Value(static_cast<size_t>(index_), static_cast<size_t>(index));
}

std::string_view AddressRecordView::LastName() const {
    return Field(TPAddressBook::kLastName);
}
std::string_view AddressRecordView::FirstName() const {
    return Field(TPAddressBook::kFirstName);
}
std::string_view AddressRecordView::Title() const {
    return Field(TPAddressBook::kTitle);
}
std::string_view AddressRecordView::Company() const {
    return Field(TPAddressBook::kCompany);
}
std::string_view AddressRecordView::Address() const {
    return Field(TPAddressBook::kAddress);
}
std::string_view AddressRecordView::City() const {
    return Field(TPAddressBook::kCity);
}
std::string_view AddressRecordView::State() const {
    return Field(TPAddressBook::kState);
}
std::string_view AddressRecordView::Zip() const {
    return Field(TPAddressBook::kZip);
}
std::string_view AddressRecordView::Country() const {
    return Field(TPAddressBook::kCountry);
}
std::string_view AddressRecordView::Note() const {
    return Field(TPAddressBook::kNote);
}
int AddressRecordView::CategoryPosition() const {
    return IntField(TPAddressBook::kCategory);
}
// Anything but "0" counts as private, an empty field included.
bool AddressRecordView::IsPrivate() const {
    return Field(TPAddressBook::kPrivate) != "0";
}

std::string_view AddressRecordView::Phone(int k) const {
    if (k < 1 || k > 5) return {};
    // Label id and number alternate from kPhone1LabelId on: for k = 3 the id is at offset 4 and
    // the number at offset 5.
    return Field(TPAddressBook::kPhone1LabelId + 2 * (k - 1) + 1);
}

int AddressRecordView::PhoneLabelId(int k) const {
    // 0 is also the id of "Work", so the result alone does not tell a bad k from a work phone.
    if (k < 1 || k > 5) return 0;
    return IntField(TPAddressBook::kPhone1LabelId + 2 * (k - 1));
}

std::string_view AddressRecordView::Custom(int k) const {
    if (k < 1 || k > 4) return {};
    return Field(TPAddressBook::kCustom1 + k - 1);
}

int AddressRecordView::IntField(int index) const {
    // A field that is empty or not a number reads as 0.
    return TryStrToInt(Field(index)).value_or(0);
}

bool AddressRecordView::IsDeleted() const {
    auto s = Field(TPAddressBook::kStatus);
    return IsDeletedStatus(s);
}

int AddressRecordView::DisplayedPhoneNumber() const {
    int n = IntField(TPAddressBook::kDisplayedPhone);
    // 0 stands for no displayed phone; a stored value outside 1..5 is treated the same way.
    return n >= 1 && n <= 5 ? n : 0;
}

std::string_view AddressRecordView::DisplayedPhone() const {
    int n = DisplayedPhoneNumber();
    return n ? Phone(n) : std::string_view();
}

int AddressRecordView::DisplayedPhoneLabelId() const {
    int n = DisplayedPhoneNumber();
    // Without a displayed phone this gives 0, again the id of "Work"; DisplayedPhoneNumber tells
    // the two apart.
    return n ? PhoneLabelId(n) : 0;
}

// The comma appears only between two names that both hold text: "Reed" and "Ann" give "Reed, Ann",
// "Reed" alone stays "Reed". With neither, the company stands in, then a fixed text, so the result
// is never empty.
std::string AddressRecordView::LastFirstName() const {
    auto last = Trim(LastName());
    auto first = Trim(FirstName());
    std::string s(last);
    if (!s.empty() && !first.empty()) s += ", ";
    s += first;
    if (s.empty()) s = Trim(Company());
    if (s.empty()) s = "-Unnamed-";
    return s;
}

std::string AddressRecordView::CompanyLastName() const {
    auto company = Trim(Company());
    auto last = Trim(LastName());
    std::string s(company);
    if (!s.empty() && !last.empty()) s += ", ";
    s += last;
    // Company and last name are both blank here, so this yields the first name or "-Unnamed-".
    if (s.empty()) s = LastFirstName();
    return s;
}

bool AddressRecordView::Matches(std::string_view find) const {
    // MatchesFind makes the same test for each field; making it here spares the loop for a blank
    // find.
    if (Trim(find).empty()) return false;
    // Runs over every field index from the last name to the fourth custom field, so the order of
    // the field constants decides what is searched. As in MatchesFind, find must already be in
    // upper case.
    for (int i = TPAddressBook::kLastName; i <= TPAddressBook::kCustom1 + 3; ++i)
        if (MatchesFind(Field(i), find)) return true;
    return false;
}

}  // namespace lodestar
