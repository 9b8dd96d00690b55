#pragma once
// How the fuzz targets of the writers fail: the problem a check found, and the start of the
// text it found it in, on standard error; then a trap, so the input is kept as a crash.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "datafiles/DesktopFile.h"
#include "export/RecordSelection.h"
#include "tests/fixtures/ExportChecks.h"

namespace lodestar::fuzz {

inline void Require(const std::string& problem, std::string_view what, std::string_view text) {
    if (problem.empty()) return;
    std::fprintf(stderr, "%.*s: %s\n--- the text, up to 4000 bytes:\n%.*s\n---\n",
                 static_cast<int>(what.size()), what.data(), problem.c_str(),
                 static_cast<int>(std::min<size_t>(text.size(), 4000)), text.data());
    __builtin_trap();
}

inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    __builtin_trap();
}

/// Reads the input as `reader` does; false for a file of another kind, which a reader refuses
/// before any record.
template <typename Reader>
bool Load(Reader& reader, const std::uint8_t* data, size_t size) {
    try {
        reader.LoadFromBuffer(std::string_view(reinterpret_cast<const char*>(data), size));
        return true;
    } catch (const WrongFileKind&) {
        return false;
    }
}

/// What the export targets take: every record, the deleted ones too.
inline RecordSelection EveryRecord() {
    RecordSelection all;
    all.includeDeleted = true;
    return all;
}

/// A CSV export: a table with one row per record it counts, each of the header's width.
inline void RequireCsvTable(const ExportResult& csv) {
    Require(fixtures::CsvTableProblem(csv.text, csv.records), "CSV", csv.text);
}

}  // namespace lodestar::fuzz
