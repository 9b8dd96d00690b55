#pragma once
// Shared pieces of lodestar-export's subcommands: the options every subcommand takes and where
// the text goes.

#include <functional>
#include <string>
#include <vector>

#include "export/RecordSelection.h"
#include "tools/cli/Cli.h"

namespace lodestar::exporttool {

using cli::Command;
using cli::Commands;
using cli::ParsedArgs;
using cli::UsageError;

/// Parses the arguments with the options every subcommand takes (--deleted, --no-private,
/// --category NAME, -o FILE) besides the subcommand's own.
ParsedArgs ParseExportArgs(const std::vector<std::string>& args,
                           std::vector<std::string> options = {},
                           std::vector<std::string> flags = {});

/// The records the options ask for; raises LodestarError when --category names no category
/// of `file`.
RecordSelection SelectionFrom(const ParsedArgs& parsed, const std::vector<std::string>& categories,
                              const std::string& file);

/// Makes the text with `produce` and writes it, in pieces as they are made, to the -o file
/// (atomically; its folder must exist) or, without -o or with "-o -", to standard output.
ExportResult Emit(const ParsedArgs& parsed,
                  const std::function<ExportResult(const TextDrain&)>& produce);

/// Says on standard error how many records went where, and how many were left out and why.
void ReportTallies(const ParsedArgs& parsed, const ExportResult& result);

/// The usage line's tail that every subcommand shares.
inline constexpr const char* kCommonUsage = "[--deleted] [--no-private] [--category NAME]";

}  // namespace lodestar::exporttool
