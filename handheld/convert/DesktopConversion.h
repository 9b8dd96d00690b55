#pragma once
// Turns the four desktop data files into the handheld's own databases. The desktop readers read
// the files; this layer maps their values onto the handheld's records, keeps what the handheld
// can hold and reports, record by record, what it changed or had to leave out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "handheld/HandheldDatabase.h"
#include "handheld/HandheldKind.h"

namespace lodestar {

/// One change or loss. `record` counts the desktop file's records from 1; 0 is the file itself
/// (its categories and labels).
struct ConversionNote {
    int record = 0;
    std::int32_t recordId = 0;
    bool loss = false;
    std::string what;
};

struct ConversionOptions {
    /// Write deleted records too (after the live ones, marked deleted).
    bool deleted = false;
    /// Creation and modification date of the database, seconds since 1904 (HandheldSeconds).
    std::uint32_t now = 0;
};

struct Conversion {
    HandheldDatabase db;
    std::vector<ConversionNote> notes;
    /// The desktop file ended inside a record; its complete records were converted.
    bool truncated = false;
    /// Some data did not make it into the database.
    bool Lossy() const;
};

/// A file given to the conversion that is one of the handheld's databases already.
class AlreadyHandheldDatabase : public LodestarError {
  public:
    using LodestarError::LodestarError;
};

/// Converts a desktop file image of the given kind; raises AlreadyHandheldDatabase for an image
/// that is a database of the handheld, which the desktop readers would read as one. The date book
/// uses CurrentTimeZone() for its local times, as the viewer does.
Conversion ConvertDesktopFile(HandheldKind kind, std::string_view image,
                              const ConversionOptions& options);
/// The same with the image handed over: it is let go as soon as the desktop file is read, so
/// that the conversion does not hold the file twice.
Conversion ConvertDesktopFile(HandheldKind kind, std::string&& image,
                              const ConversionOptions& options);

}  // namespace lodestar
