// lodestar-dump: the command-line reader of every file kind, JSON on stdout.

#include <iostream>

#include "common/CodePage.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {

Json Text(std::string_view bytes) {
    return Cp1252ToUtf8(bytes);
}

Json TextList(const std::vector<std::string>& texts) {
    Json out = Json::array();
    for (const auto& t : texts) out.push_back(Text(t));
    return out;
}

void TextList(JsonWriter& out, const std::vector<std::string>& texts) {
    out.BeginArray();
    for (const auto& t : texts) out.Text(t);
    out.EndArray();
}

void Print(const Json& doc) {
    JsonWriter out;
    out.Value(doc);
    out.Finish();
}

}  // namespace lodestar::dump

int main(int argc, char** argv) {
    return lodestar::cli::Main(
        {"lodestar-dump", LODESTAR_VERSION,
         "Reads a handheld desktop data file, drawing database or settings file and prints\n"
         "its content as JSON on standard output. The file is only read.\n"},
        argc, argv);
}
