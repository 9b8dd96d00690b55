#pragma once
// The address book's desktop data file: thirty fields per record, four custom field labels in
// the file header and eight fixed phone labels.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/RecordStore.h"

namespace lodestar {

class TPAddressBook {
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

    const std::string& InputFile() const { return inputFile_; }
    void SetInputFile(std::string path) { inputFile_ = std::move(path); }
    int EntryIndex() const { return entryIndex_; }
    void SetEntryIndex(int index) { entryIndex_ = index; }
    const std::string& FindString() const { return findString_; }
    void SetFindString(std::string find) { findString_ = std::move(find); }

    /// Label of custom field k = 1..4; empty for any other k and before the first load.
    const std::string& CustomLabel(int k) const;
    /// Name of phone label id 0..7; empty for any other id and before the first load.
    const std::string& PhoneLabel(int id) const;

    /// Position 0 is "Unfiled".
    const std::vector<std::string>& Categories() const { return categories_; }
    size_t Count() const { return records_.Count(); }
    const RecordStore& Records() const { return records_; }
    /// A copy of a record's value list.
    ValueList Values(size_t index) const { return records_.Values(index); }
    /// True when the last load met the end of the data inside the file header or a record.
    bool Truncated() const { return truncated_; }

    /// Empties the category and record lists; the labels stay until the next load.
    void Clear();
    /// Reads the file named by InputFile and appends its categories and records.
    void LoadFromInputFile();
    void LoadFromBuffer(std::string_view data);

    // The record at EntryIndex. Texts are views into the loaded records, valid until the next
    // Clear or load. A value past the end of a shortened list is empty text, and an integer
    // value that is not a number reads as 0.
    std::string_view LastName() const { return Field(kLastName); }
    std::string_view FirstName() const { return Field(kFirstName); }
    std::string_view Title() const { return Field(kTitle); }
    std::string_view Company() const { return Field(kCompany); }
    /// Phone k = 1..5; empty for any other k.
    std::string_view Phone(int k) const;
    /// Label id of phone k = 1..5; 0 for any other k.
    int PhoneLabelId(int k) const;
    std::string_view Address() const { return Field(kAddress); }
    std::string_view City() const { return Field(kCity); }
    std::string_view State() const { return Field(kState); }
    std::string_view Zip() const { return Field(kZip); }
    std::string_view Country() const { return Field(kCountry); }
    std::string_view Note() const { return Field(kNote); }
    /// Custom field k = 1..4; empty for any other k.
    std::string_view Custom(int k) const;
    int CategoryPosition() const { return IntField(kCategory); }
    bool IsDeleted() const;
    bool IsPrivate() const { return Field(kPrivate) != "0"; }
    /// The phone that field 30 selects for the list (1..5), or empty text.
    std::string_view DisplayedPhone() const;
    /// The label id of that phone, or 0 when field 30 selects none.
    int DisplayedPhoneLabelId() const;
    /// The list text under "Last Name, First Name".
    std::string LastFirstName() const;
    /// The list text under "Company, Last Name".
    std::string CompanyLastName() const;
    /// True when FindString occurs in the upper-cased text of fields 4 to 29.
    bool MatchesFindString() const;

  private:
    std::string_view Field(int index) const {
        return records_.Value(static_cast<size_t>(entryIndex_), static_cast<size_t>(index));
    }
    int IntField(int index) const;
    int DisplayedPhoneNumber() const;

    std::string inputFile_;
    int entryIndex_ = 0;
    std::string findString_;
    std::array<std::string, 4> customLabels_;
    std::array<std::string, 8> phoneLabels_;
    std::vector<std::string> categories_;
    RecordStore records_;
    bool truncated_ = false;
};

}  // namespace lodestar
