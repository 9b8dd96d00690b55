#pragma once
// Shared pieces of lodestar-dump's subcommands.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/Registry.h"
#include "tools/json/JsonWriter.h"

namespace lodestar::dump {

using Json = nlohmann::ordered_json;

/// A subcommand: `lodestar-dump NAME ARGS...`. `run` returns the exit status; it may throw
/// UsageError (exit 2) or FileOpenError (exit 1); other errors exit 1 with their message.
struct Command {
    std::string name;
    std::string usage;    // e.g. "memopad FILE"
    std::string summary;  // one line for --help
    std::function<int(const std::vector<std::string>& args)> run;
};
using Commands = tools::Registry<Command>;

struct UsageError {
    std::string message;
};

/// Record text (code page bytes) as a JSON string (UTF-8).
Json Text(std::string_view bytes);
/// A list of record texts as a JSON array.
Json TextList(const std::vector<std::string>& texts);
/// The same array, written as it goes.
void TextList(JsonWriter& out, const std::vector<std::string>& texts);

/// Prints a small JSON document on stdout, two-space indented; large output streams through
/// a JsonWriter instead.
void Print(const Json& doc);

/// The standard warning for a file that ended early.
void WarnTruncated(const std::string& file);

/// Splits "--name VALUE" options off the arguments; positional arguments stay in order.
/// Raises UsageError for an unknown option or one without its value.
struct ParsedArgs {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    const std::string* Option(std::string_view name) const;
};
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& known);

}  // namespace lodestar::dump
