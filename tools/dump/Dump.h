#pragma once
// Shared pieces of lodestar-dump's subcommands.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/cli/Cli.h"
#include "tools/json/JsonWriter.h"

namespace lodestar {
class RecordStore;
}

namespace lodestar::dump {

using Json = nlohmann::ordered_json;

using cli::Command;
using cli::Commands;
using cli::ParseArgs;
using cli::ParsedArgs;
using cli::UsageError;
using cli::WarnTruncated;

/// Record text (code page bytes) as a JSON string (UTF-8).
Json Text(std::string_view bytes);
/// A list of record texts as a JSON array.
Json TextList(const std::vector<std::string>& texts);
/// The same array, written as it goes.
void TextList(JsonWriter& out, const std::vector<std::string>& texts);

/// Opens a record's object with what every desktop file's record has: "index", "values" (its
/// values as the file holds them), "deleted" and "private".
void BeginRecord(JsonWriter& out, const RecordStore& store, size_t record, bool deleted,
                 bool isPrivate);

/// Flushes standard output; when that or an earlier write failed, says so on standard error
/// ("cannot write to standard output: REASON") and returns 1, else 0.
int CheckStandardOutput();

/// Prints a small JSON document on stdout, two-space indented; large output streams through
/// a JsonWriter instead.
void Print(const Json& doc);

}  // namespace lodestar::dump
