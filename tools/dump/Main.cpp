// lodestar-dump: the command-line reader of every file kind, JSON on stdout.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "common/CodePage.h"
#include "datafiles/RecordStore.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {

// The bytes are read as Windows-1252 and become UTF-8 here, once, so a caller passes the text as
// the data file holds it; text that is already UTF-8 would be converted twice.
Json Text(std::string_view bytes) {
    return Cp1252ToUtf8(bytes);
}

Json TextList(const std::vector<std::string>& texts) {
    Json out = Json::array();
    for (const auto& t : texts) out.push_back(Text(t));
    return out;
}

// An empty list still opens and closes the array, so it prints as [].
void TextList(JsonWriter& out, const std::vector<std::string>& texts) {
    out.BeginArray();
    for (const auto& t : texts) out.Text(t);
    out.EndArray();
}

// Leaves the object open after "private": the caller adds the members of its own record kind and
// must then call EndObject, or the nesting of all that follows is wrong.
void BeginRecord(JsonWriter& out, const RecordStore& store, size_t record, bool deleted,
                 bool isPrivate) {
    out.BeginObject();
    out.Member("index", record);
    out.Key("values").BeginArray();
    for (size_t v = 0; v < store.ValueCount(record); ++v) out.Text(store.Value(record, v));
    out.EndArray();
    out.Member("deleted", deleted);
    out.Member("private", isPrivate);
}

int CheckStandardOutput() {
    // The flush comes first, since a full disk may show only then. errno tells the cause only when
    // that flush fails; an earlier error kept in stdout's or cout's state has no cause left, so it
    // is reported as EIO.
    int error = std::fflush(stdout) != 0 ? errno : std::ferror(stdout) || !std::cout ? EIO : 0;
    if (error == 0) return 0;
    std::cerr << cli::ProgramName() << ": cannot write to standard output: " << std::strerror(error)
              << '\n';
    return 1;
}

void Print(const Json& doc) {
    JsonWriter out;
    out.Value(doc);
    out.Finish();
}

}  // namespace lodestar::dump

int main(int argc, char** argv) {
    int status = lodestar::cli::Main(
        {"lodestar-dump", LODESTAR_VERSION,
         "Reads a handheld desktop data file, drawing database or settings file and prints\n"
         "its content as JSON on standard output. The file is only read.\n"},
        argc, argv);
    // The documents check their own writes; this catches the rest (usage, version) at the end.
    if (status == 0) return lodestar::dump::CheckStandardOutput();
    // A failed run keeps its own status.
    return status;
}
