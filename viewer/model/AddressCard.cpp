#include "viewer/model/AddressCard.h"

#include <algorithm>

#include "common/Text.h"
#include "datafiles/AddressBook.h"

namespace lodestar {

namespace {

bool Filled(std::string_view text) {
    return !Trim(text).empty();
}

// The text with its leading characters of code 32 or lower removed.
std::string_view TrimLeft(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
    return text.substr(i);
}

}  // namespace

int CardLabelColumn(const TPAddressBook& book, const AddressRecordView& record,
                    const TextWidthFunction& width) {
    int w = 36;
    for (int k = 1; k <= 4; ++k)
        if (Filled(record.Custom(k))) w = std::max(w, width(book.CustomLabel(k) + ": "));
    return w * 8 / 10;
}

int CardLabelColumn(const TPAddressBook& book, const TextWidthFunction& width) {
    return CardLabelColumn(book, book.Current(), width);
}

std::string LayoutCardValue(std::string_view value) {
    // Every further line of the value starts in the value column. A value wider than the box
    // gets no blank where it stops fitting: the blank would be shown and copied as part of the
    // value, and the box wraps a long word within the column by itself.
    std::string v;
    v.reserve(value.size() + 4);
    for (char c : value) {
        v.push_back(c);
        if (c == '\n') v.push_back('\t');
    }
    return v;
}

void AddressCard::Append(std::string_view text) {
    // A line break (CR LF, or a lone CR or LF) ends a line, as it does in the text box.
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        bool end = i == text.size();
        if (!end && text[i] != '\r' && text[i] != '\n') continue;
        CardLine line;
        line.text = std::string(text.substr(start, i - start));
        line.points = points_;
        for (size_t j = 0; j < line.tabStops.size(); ++j)
            line.tabStops[j] = labelColumn_ + 16 * static_cast<int>(j);
        line.continuationIndent = continuation_;
        lines_.push_back(std::move(line));
        if (!end && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
}

void AddressCard::AddCardLine(std::string_view text) {
    if (Filled(text)) Append(text);
}

AddressCard AddressCard::Compose(const TPAddressBook& book, int index,
                                 const TextWidthFunction& width) {
    AddressCard card;
    const AddressRecordView r = book.Record(index);
    // 4. and 5. The heading size and the label column with its tab stops.
    card.points_ = kCardHeadingPoints;
    card.continuation_ = 1;
    card.labelColumn_ = CardLabelColumn(book, r, width);
    const int a = card.labelColumn_;
    // 6. The heading: the name, else the company; every later line is smaller.
    if (!r.LastName().empty() || !r.FirstName().empty()) {
        std::string first = std::string(r.FirstName()) + " ";
        card.Append(std::string(TrimLeft(first)) + std::string(r.LastName()));
        card.points_ = kCardPoints;
        card.AddCardLine(r.Title());
        card.AddCardLine(r.Company());
    } else {
        card.AddCardLine(r.Company());
        card.points_ = kCardPoints;
        card.AddCardLine(r.Title());
    }
    // 7. to 10. The phones, their values in the column after the labels.
    card.continuation_ = a;
    bool anyPhone = false;
    for (int k = 1; k <= 5; ++k) anyPhone = anyPhone || Filled(r.Phone(k));
    if (anyPhone) card.Append("");
    for (int k = 1; k <= 5; ++k) {
        if (!Filled(r.Phone(k))) continue;
        card.Append(book.PhoneLabel(r.PhoneLabelId(k)) + ":\t" + LayoutCardValue(r.Phone(k)));
    }
    card.continuation_ = 1;
    // 11. to 14. The postal block.
    if (!card.LastLineEmpty()) card.Append("");
    card.AddCardLine(r.Address());
    const std::string_view city = r.City(), state = r.State();
    std::string cityLine(city);
    if (Filled(city) && Filled(state)) cityLine += ", ";
    cityLine += state;
    if (Filled(city) || Filled(state)) cityLine += " ";
    cityLine += r.Zip();
    card.AddCardLine(cityLine);
    card.AddCardLine(r.Country());
    // 15. Each custom field in a block of its own.
    for (int k = 1; k <= 4; ++k) {
        if (!Filled(r.Custom(k))) continue;
        if (!card.LastLineEmpty()) card.Append("");
        card.Append(book.CustomLabel(k) + ":\t" + LayoutCardValue(r.Custom(k)));
    }
    // 16. The note, with its own line breaks.
    card.continuation_ = 1;
    if (Filled(r.Note())) {
        if (!card.LastLineEmpty()) card.Append("");
        card.Append(r.Note());
    }
    return card;
}

}  // namespace lodestar
