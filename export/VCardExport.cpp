#include "export/VCardExport.h"

#include <initializer_list>

#include "common/Convert.h"
#include "datafiles/AddressBook.h"
#include "export/CsvExport.h"
#include "export/ExportText.h"

namespace lodestar {

namespace {

constexpr int kEmailLabel = 4;

// TEL parameters by phone label id: Work, Home, Fax, Other, E-Mail, Main, Pager, Mobile.
const char* TelParameters(int labelId) {
    switch (labelId) {
        case 0:
            return "TEL;TYPE=work";
        case 1:
            return "TEL;TYPE=home";
        case 2:
            return "TEL;TYPE=fax";
        case 5:
            return "TEL;TYPE=voice;PREF=1";
        case 6:
            return "TEL;TYPE=pager";
        case 7:
            return "TEL;TYPE=cell";
        default:
            return "TEL;TYPE=voice";
    }
}

// A structured value: its components escaped and joined by semicolons.
std::string Structured(std::initializer_list<std::string_view> parts) {
    std::string out;
    bool first = true;
    for (auto p : parts) {
        if (!first) out += ';';
        AppendEscapedText(out, p);
        first = false;
    }
    return out;
}

// A parameter value in double quotes, with the caret escapes of RFC 6868 for what quotes
// cannot hold.
std::string QuotedParameter(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '^')
            out += "^^";
        else if (c == '\n')
            out += "^n";
        else if (c == '"')
            out += "^'";
        else if (static_cast<unsigned char>(c) >= 32 || c == '\t')
            out += c;
    }
    out += '"';
    return out;
}

}  // namespace

ExportResult AddressBookToVCard(TPAddressBook& book, const RecordSelection& selection,
                                int sortOrder) {
    ExportResult result;
    std::string& out = result.text;
    for (size_t i = 0; i < book.Count(); ++i) {
        if (!SelectRecord(book, i, selection)) continue;
        ++result.records;
        const std::string last = ExportText(book.LastName()), first = ExportText(book.FirstName());
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
        AppendTextLine(out, "UID;VALUE=text",
                       "address-" + ExportText(book.Records().Value(i, TPAddressBook::kRecordId)) +
                           "@lodestar");
        AppendTextLine(out, "FN",
                       ExportText(sortOrder == 1 ? book.CompanyLastName() : book.LastFirstName()));
        AppendContentLine(out, "N", Structured({last, first, "", "", ""}));
        if (auto company = ExportText(book.Company()); !company.empty())
            AppendContentLine(out, "ORG", Structured({company}));
        if (auto title = ExportText(book.Title()); !title.empty())
            AppendTextLine(out, "TITLE", title);
        for (int k = 1; k <= 5; ++k) {
            std::string phone = ExportText(book.Phone(k));
            if (phone.empty()) continue;
            int label = book.PhoneLabelId(k);
            AppendTextLine(out, label == kEmailLabel ? "EMAIL" : TelParameters(label), phone);
        }
        const std::string street = ExportText(book.Address()), city = ExportText(book.City()),
                          state = ExportText(book.State()), zip = ExportText(book.Zip()),
                          country = ExportText(book.Country());
        if (!(street + city + state + zip + country).empty())
            AppendContentLine(out, "ADR", Structured({"", "", street, city, state, zip, country}));
        if (auto note = ExportText(book.Note()); !note.empty()) AppendTextLine(out, "NOTE", note);
        if (int category = book.CategoryPosition(); category > 0)
            if (auto name = ExportCategoryName(book.Categories(), category); !name.empty())
                AppendContentLine(out, "CATEGORIES", Structured({name}));
        // The custom fields under a name of their own, their labels in a parameter, so that a
        // program that keeps unknown properties gives both back.
        for (int k = 1; k <= 4; ++k) {
            std::string value = ExportText(book.Custom(k));
            if (value.empty()) continue;
            std::string name = "X-LODESTAR-CUSTOM" + IntToText(k);
            if (auto label = ExportText(book.CustomLabel(k)); !label.empty())
                name += ";X-LABEL=" + QuotedParameter(label);
            AppendTextLine(out, name, value);
        }
        out += "END:VCARD\r\n";
    }
    return result;
}

}  // namespace lodestar
