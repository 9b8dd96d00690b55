#pragma once
// The address book's desktop data file: thirty fields per record, four custom field labels in
// the file header and eight fixed phone labels.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/RecordFile.h"
#include "datafiles/RecordStore.h"

namespace lodestar {

class TPAddressBook;

/// One address record, read without moving the book's EntryIndex. Texts are views into the
/// loaded records, valid until the book's next Clear or load.
class AddressRecordView {
  public:
    AddressRecordView(const TPAddressBook& book, int index) : book_(&book), index_(index) {}
    int Index() const { return index_; }

    std::string_view LastName() const;
    std::string_view FirstName() const;
    std::string_view Title() const;
    std::string_view Company() const;
    /// Phone k = 1..5; empty for any other k.
    std::string_view Phone(int k) const;
    /// Label id of phone k = 1..5; 0 for any other k.
    int PhoneLabelId(int k) const;
    std::string_view Address() const;
    std::string_view City() const;
    std::string_view State() const;
    std::string_view Zip() const;
    std::string_view Country() const;
    std::string_view Note() const;
    /// Custom field k = 1..4; empty for any other k.
    std::string_view Custom(int k) const;
    int CategoryPosition() const;
    bool IsDeleted() const;
    bool IsPrivate() const;
    /// The phone that field 30 selects for the list (1..5), or empty text.
    std::string_view DisplayedPhone() const;
    /// The label id of that phone, or 0 when field 30 selects none.
    int DisplayedPhoneLabelId() const;
    /// The list text under "Last Name, First Name".
    std::string LastFirstName() const;
    /// The list text under "Company, Last Name".
    std::string CompanyLastName() const;
    /// True when `find` occurs in the upper-cased text of fields 4 to 29.
    bool Matches(std::string_view find) const;

  private:
    std::string_view Field(int index) const;
    int IntField(int index) const;
    int DisplayedPhoneNumber() const;

    const TPAddressBook* book_;
    int index_;
};

class TPAddressBook : public RecordFile<TPAddressBook, AddressRecordView> {
  public:
    static constexpr int kFields = 30;
    static constexpr int kCategoryField = 25;

    /// Value indexes of the fields (field number - 1).
    enum Value : int {
        kRecordId = 0,
        kStatus = 1,
        kLastName = 3,
        kFirstName = 4,
        kTitle = 5,
        kCompany = 6,
        kPhone1LabelId = 7,  // phone k: label id at 7 + 2(k-1), number at 8 + 2(k-1)
        kAddress = 17,
        kCity = 18,
        kState = 19,
        kZip = 20,
        kCountry = 21,
        kNote = 22,
        kPrivate = 23,
        kCategory = 24,
        kCustom1 = 25,
        kDisplayedPhone = 29,
    };

    /// Label of custom field k = 1..4; empty for any other k and before the first load.
    const std::string& CustomLabel(int k) const;
    /// Name of phone label id 0..7; empty for any other id and before the first load.
    const std::string& PhoneLabel(int id) const;

    size_t Count() const { return records_.Count(); }
    const RecordStore& Records() const { return records_; }
    /// A copy of a record's value list.
    ValueList Values(size_t index) const { return records_.Values(index); }

    /// Empties the category and record lists; the labels stay until the next load.
    void Clear();
    /// Reads the file named by InputFile and appends its categories and records.
    void LoadFromInputFile();
    void LoadFromBuffer(std::string_view data);

    // The record at EntryIndex. Texts are views into the loaded records, valid until the next
    // Clear or load. A value past the end of a shortened list is empty text, and an integer
    // value that is not a number reads as 0.
    std::string_view LastName() const { return Current().LastName(); }
    std::string_view FirstName() const { return Current().FirstName(); }
    std::string_view Title() const { return Current().Title(); }
    std::string_view Company() const { return Current().Company(); }
    /// Phone k = 1..5; empty for any other k.
    std::string_view Phone(int k) const { return Current().Phone(k); }
    /// Label id of phone k = 1..5; 0 for any other k.
    int PhoneLabelId(int k) const { return Current().PhoneLabelId(k); }
    std::string_view Address() const { return Current().Address(); }
    std::string_view City() const { return Current().City(); }
    std::string_view State() const { return Current().State(); }
    std::string_view Zip() const { return Current().Zip(); }
    std::string_view Country() const { return Current().Country(); }
    std::string_view Note() const { return Current().Note(); }
    /// Custom field k = 1..4; empty for any other k.
    std::string_view Custom(int k) const { return Current().Custom(k); }
    int CategoryPosition() const { return Current().CategoryPosition(); }
    /// The phone that field 30 selects for the list (1..5), or empty text.
    std::string_view DisplayedPhone() const { return Current().DisplayedPhone(); }
    /// The label id of that phone, or 0 when field 30 selects none.
    int DisplayedPhoneLabelId() const { return Current().DisplayedPhoneLabelId(); }
    /// The list text under "Last Name, First Name".
    std::string LastFirstName() const { return Current().LastFirstName(); }
    /// The list text under "Company, Last Name".
    std::string CompanyLastName() const { return Current().CompanyLastName(); }
    // MatchesFindString: FindString occurs in the upper-cased text of fields 4 to 29.

  private:
    /// Fills the lists and labels from the handheld's address database (HandheldLoads.cpp).
    void LoadDatabase(std::string_view image);
    /// Fills the lists and custom labels from a desktop file read from its start.
    void LoadDesktop(ByteReader& in);
    void SetPhoneLabelNames();

    std::array<std::string, 4> customLabels_;
    std::array<std::string, 8> phoneLabels_;
    RecordStore records_;
};

}  // namespace lodestar
