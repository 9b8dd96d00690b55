#include "export/VCardExport.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "common/Convert.h"
#include "common/Text.h"
#include "datafiles/AddressBook.h"
#include "export/CsvExport.h"
#include "export/ExportText.h"
#include "export/RecordPieces.h"

namespace lodestar {

namespace {

constexpr int kEmailLabel = 4;

// TEL parameters by phone label id: Work, Home, Fax, Other, E-Mail, Main, Pager, Mobile. Main
// is the preferred number: a PREF parameter in 4.0, the "pref" type in 3.0.
const char* TelParameters(int labelId, VCardVersion version) {
    if (labelId == 5 && version == VCardVersion::V3) return "TEL;TYPE=voice,pref";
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

// A parameter value in double quotes. What quotes cannot hold takes the caret escapes of
// RFC 6868 in 4.0; 3.0 has none, so there a line break becomes a blank and a double quote an
// apostrophe.
std::string QuotedParameter(std::string_view utf8, VCardVersion version) {
    const bool carets = version == VCardVersion::V4;
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '^' && carets)
            out += "^^";
        else if (c == '\n')
            out += carets ? "^n" : " ";
        else if (c == '"')
            out += carets ? "^'" : "'";
        else if (const char* stand = ControlCharacterText(c))
            out += stand;
        else
            out += c;
    }
    out += '"';
    return out;
}

}  // namespace

ExportResult AddressBookToVCard(const TPAddressBook& book, const RecordSelection& selection,
                                int sortOrder, VCardVersion version, const TextDrain& drain) {
    const bool v3 = version == VCardVersion::V3;
    // The custom fields' property names, their labels in a parameter: the same for every card.
    std::vector<std::string> customNames;
    for (int k = 1; k <= 4; ++k) {
        std::string name = "X-LODESTAR-CUSTOM" + IntToText(k);
        if (auto label = ExportText(book.CustomLabel(k)); !label.empty())
            name += ";X-LABEL=" + QuotedParameter(label, version);
        customNames.push_back(std::move(name));
    }
    ExportResult result;
    RecordTally& tally = result.Tally("address");
    WriteRecordsInOrder(
        book.Count(), result, tally, drain, [&](std::string& out, size_t i) -> const char* {
            if (const char* why = SelectionRefusal(book, i, selection)) return why;
            const AddressRecordView address = book.Record(static_cast<int>(i));
            const std::string last = ExportText(address.LastName()),
                              first = ExportText(address.FirstName());
            out += v3 ? "BEGIN:VCARD\r\nVERSION:3.0\r\n" : "BEGIN:VCARD\r\nVERSION:4.0\r\n";
            AppendTextLine(out, v3 ? "UID" : "UID;VALUE=text",
                           "address-" +
                               ExportText(book.Records().Value(i, TPAddressBook::kRecordId)) +
                               "@lodestar");
            AppendTextLine(
                out, "FN",
                ExportText(sortOrder == 1 ? address.CompanyLastName() : address.LastFirstName()));
            AppendContentLine(out, "N", Structured({last, first, "", "", ""}));
            if (auto company = ExportText(address.Company()); !company.empty())
                AppendContentLine(out, "ORG", Structured({company}));
            if (auto title = ExportText(address.Title()); !title.empty())
                AppendTextLine(out, "TITLE", title);
            for (int k = 1; k <= 5; ++k) {
                if (UpToZero(address.Phone(k)).empty()) continue;
                const std::string phone = ExportText(address.Phone(k));
                int label = address.PhoneLabelId(k);
                const char* name = label != kEmailLabel ? TelParameters(label, version)
                                   : v3                 ? "EMAIL;TYPE=internet"
                                                        : "EMAIL";
                AppendTextLine(out, name, phone);
            }
            const std::string street = ExportText(address.Address()),
                              city = ExportText(address.City()),
                              state = ExportText(address.State()), zip = ExportText(address.Zip()),
                              country = ExportText(address.Country());
            if (!street.empty() || !city.empty() || !state.empty() || !zip.empty() ||
                !country.empty())
                AppendContentLine(out, "ADR",
                                  Structured({"", "", street, city, state, zip, country}));
            if (auto note = ExportText(address.Note()); !note.empty())
                AppendTextLine(out, "NOTE", note);
            if (int category = address.CategoryPosition(); category > 0)
                if (auto name = ExportCategoryName(book.Categories(), category); !name.empty())
                    AppendContentLine(out, "CATEGORIES", Structured({name}));
            // 3.0 has a class for a private card; 4.0 dropped it, so a mark of our own there.
            if (address.IsPrivate())
                out += v3 ? "CLASS:PRIVATE\r\n" : "X-LODESTAR-PRIVATE:TRUE\r\n";
            if (address.IsDeleted()) out += "X-LODESTAR-DELETED:TRUE\r\n";
            // The custom fields under a name of their own, their labels in a parameter, so that a
            // program that keeps unknown properties gives both back.
            for (int k = 1; k <= 4; ++k) {
                if (UpToZero(address.Custom(k)).empty()) continue;
                AppendTextLine(out, customNames[static_cast<size_t>(k - 1)],
                               ExportText(address.Custom(k)));
            }
            out += "END:VCARD\r\n";
            return nullptr;
        });
    result.PassOn(drain, true);
    return result;
}

}  // namespace lodestar
