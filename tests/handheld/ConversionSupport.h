#pragma once
// Converting a fixture and reading the written file back, for the round-trip tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "handheld/convert/DesktopConversion.h"
#include "handheld/HandheldDatabase.h"
#include "handheld/HandheldKind.h"

namespace lodestar::handheldtest {

/// A conversion, the file it writes and that file read back.
struct RoundTrip {
    Conversion conversion;
    HandheldDatabase back;
    HandheldAppInfo appInfo;

    const std::vector<HandheldRecord>& Records() const { return back.records; }
    /// The notes of one desktop record (0: the file), "lost: ..." or "changed: ...".
    std::vector<std::string> NotesOf(int record) const {
        std::vector<std::string> out;
        for (const auto& n : conversion.notes)
            if (n.record == record) out.push_back((n.loss ? "lost: " : "changed: ") + n.what);
        return out;
    }
    /// The slot of a live record.
    int Slot(size_t i) const { return back.records[i].attributes & kRecordCategoryMask; }
    const std::string& CategoryOf(size_t i) const {
        return appInfo.categories.names[static_cast<size_t>(Slot(i))];
    }
};

inline RoundTrip Convert(HandheldKind kind, std::string_view image, bool deleted = false) {
    RoundTrip r;
    ConversionOptions options;
    options.deleted = deleted;
    options.now = 0x12345678;
    r.conversion = ConvertDesktopFile(kind, image, options);
    r.back = ReadHandheldDatabase(WriteHandheldDatabase(r.conversion.db));
    r.appInfo = DecodeAppInfo(kind, r.back.appInfo);
    return r;
}

}  // namespace lodestar::handheldtest
