#pragma once
// The address card of the address page's detail view as data: its lines (paragraphs) with the
// point size, tab stops and continuation indent each gets. The widget layer turns them into
// rich text; the tool prints them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/model/DrawOps.h"

namespace lodestar {

class TPAddressBook;
class AddressRecordView;

/// Every line starts one point in and ends one point before the right edge.
inline constexpr int kCardFirstLineIndent = 1;
inline constexpr int kCardRightIndent = 1;
inline constexpr int kCardHeadingPoints = 11;
inline constexpr int kCardPoints = 8;

struct CardLine {
    std::string text;  // record bytes; tabs stay, line breaks have split it into lines
    int points = kCardHeadingPoints;
    std::array<int, 5> tabStops{};  // in points
    int continuationIndent = 1;     // how much further in a wrapped line goes on, in points
    bool operator==(const CardLine&) const = default;
};

/// The label column in points: the widest of 36 pixels and the labels of the filled custom
/// fields with ": ", times 8 div 10.
int CardLabelColumn(const TPAddressBook& book, const TextWidthFunction& width);
/// The same for a record of the book.
int CardLabelColumn(const TPAddressBook& book, const AddressRecordView& record,
                    const TextWidthFunction& width);

/// A value prepared for a labelled line: a tab after every line feed, so that each further line
/// starts in the value column. Nothing else changes: a value too wide for the box, a long
/// e-mail or web address, is wrapped by the box within the column, character for character.
std::string LayoutCardValue(std::string_view value);

/// Composes the card of record `index`. Widths are those of the address list's font.
class AddressCard {
  public:
    static AddressCard Compose(const TPAddressBook& book, int index,
                               const TextWidthFunction& width);

    const std::vector<CardLine>& Lines() const { return lines_; }
    int LabelColumn() const { return labelColumn_; }

    /// Appends the text when it is filled (not empty after trimming), unchanged.
    void AddCardLine(std::string_view text);
    /// Appends the text unchanged; each of its line breaks starts a further line.
    void Append(std::string_view text);
    /// Whether the card has no line, or its last line is empty.
    bool LastLineEmpty() const { return lines_.empty() || lines_.back().text.empty(); }

  private:
    std::vector<CardLine> lines_;
    int labelColumn_ = 28;
    int points_ = kCardHeadingPoints;
    int continuation_ = 1;
};

}  // namespace lodestar
