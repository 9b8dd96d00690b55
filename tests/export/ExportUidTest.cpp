// The UID of a card, an event or a to-do item names its record id in UTF-8 even when a
// shifted record puts a text of the code page there.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "builders/AddressBookBuilder.h"
#include "builders/ToDoBuilder.h"
#include "datafiles/AddressBook.h"
#include "datafiles/ToDoList.h"
#include "export/ICalendarExport.h"
#include "export/VCardExport.h"
#include "tests/fixtures/ExportChecks.h"

namespace lodestar {
namespace {

// Fields 1 to 3 (id, status, position) without values: the record id is the next text.
const std::map<int, std::int32_t> kNoLeadingValues = {{1, 0}, {2, 0}, {3, 0}};

struct Row {
    const char* name;
    std::function<std::string()> exportText;
    const char* uid;
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << r.name;
}

class ShiftedRecordId : public testing::TestWithParam<Row> {};

TEST_P(ShiftedRecordId, UidIsUtf8) {
    const std::string text = GetParam().exportText();
    EXPECT_TRUE(fixtures::IsValidUtf8(text)) << text;
    EXPECT_NE(text.find(GetParam().uid), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ShiftedRecordId,
    testing::Values(Row{"card",
                        [] {
                            fixtures::AddressRecord r;
                            r.lastName = "Ren\xE9";
                            r.codes = kNoLeadingValues;
                            TPAddressBook book;
                            book.LoadFromBuffer(fixtures::AddressBookBuilder().Add(r).Build());
                            return AddressBookToVCard(book, {}, 0).text;
                        },
                        "UID;VALUE=text:address-Ren\xC3\xA9@lodestar\r\n"},
                    Row{"todo",
                        [] {
                            fixtures::ToDoItem item;
                            item.description = "Ren\xE9";
                            item.codes = kNoLeadingValues;
                            TPToDoList list;
                            list.LoadFromBuffer(fixtures::ToDoBuilder().Add(item).Build());
                            return ICalendarExport(nullptr, {}, &list, {}, {}).text;
                        },
                        "UID:todo-Ren\xC3\xA9@lodestar\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lodestar
