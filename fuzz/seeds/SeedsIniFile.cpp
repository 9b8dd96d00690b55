// Seeds of fuzz_inifile: settings files as the viewer writes them, as a person edits them, and
// damaged ones. The first byte of a seed picks the key the target writes.

#include "fuzz/seeds/Seeds.h"

namespace lodestar::fuzzseeds {
namespace {

// Near the largest input: the file with a long value.
std::string Large(const std::string& full) {
    return full + "[EXTRA]\nKey=" + std::string(55000, 'v') + "\nOther=1\n";
}

Seeds Make() {
    const std::string full =
        "[SETTINGS]\nPassword=\x82\x84\nActivePage=DayView\nTop=120\nLeft=$40\nFindString=ABC\n"
        "FilterType=1\nShowPrivate=1\nShowDeleted=0\nStayOnTop=0\nTrayClickMode=1\n"
        "FontName=Arial\nLastShutdown=1/2/2000 10:00:00\n\n"
        "[MEMOPAD]\nMemoPadFile=~/Organizer/YourName/memopad/memopad.dat\nCategory=2\n"
        "AlphaMemos=1\n\n[ADDRESSBOOK]\nAddressBookFile=/data/address.dat\nCategory=0\n"
        "SortOrder=1\n\n[DATEBOOK]\nDateBookFile=/data/datebook.dat\nWeekStartDay=1\n"
        "AlarmsEnabled=1\nStartTime=abc\nEndTime=0x11\n\n"
        "[TODOLIST]\nToDoListFile=/data/todo.dat\nCategory=3\nShowCompleted=1\nSortBy=7\n";
    std::string crlf;
    for (char c : full) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return {
        {"full", std::string(1, '\x01') + "value to write" + full},
        {"crlf", std::string(1, '\x06') + "1\r\n[X]\r\nY=2" + crlf},
        {"edited",
         std::string(1, '\x07') +
             "\xEF\xBB\xBF; edited by hand\n  [ todolist ]  \n ShowCompleted = 2 \n#x=1\n"
             "[ToDoList]\nShowCompleted=0\n[SETTINGS\nTop=0x\n=novalue\nnoequals\n[S]\nK=a=b"},
        {"damaged", std::string(1, '\x09') + std::string("\0\r\r\n[S]\rK=1\n[]\n=\n[S]]\nK", 23)},
        {"empty", std::string(1, '\x02')},
        {"large", std::string(1, '\x03') + "value" + Large(full)},
    };
}

Targets::Add registration({"fuzz_inifile", Make});

}  // namespace
}  // namespace lodestar::fuzzseeds
