// lodestar-dump drawings FILE [--images DIR]: the entries of a drawing database, and on request
// every drawing as a PBM image DIR/N.pbm (N from 1, the entry's image number).

#include <filesystem>

#include "common/Errors.h"
#include "common/FileReplace.h"
#include "drawings/MemoPlusDrawingDB.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

// Each image replaces its file as a whole: a new file beside it, renamed into place, so a
// symbolic link at an image's name is replaced and the file it points to is never written.
void WriteImages(const TMemoPlusDrawingDB& db, const std::string& dir) {
    for (size_t i = 0; i < db.Images().size(); ++i) {
        auto path = (std::filesystem::path(dir) / (std::to_string(i + 1) + ".pbm")).string();
        std::string reason;
        if (!WriteFileAtomically(path, db.Images()[i].Pbm(), &reason))
            throw LodestarError(FormatMessage("Unable to write to %s", path) + ": " + reason);
    }
}

int Run(const std::vector<std::string>& args) {
    auto parsed = ParseArgs(args, {"--images"});
    if (parsed.positional.size() != 1) throw UsageError{"one FILE expected"};
    const std::string& file = parsed.positional[0];

    TMemoPlusDrawingDB db;
    db.Clear();
    db.SetInputFile(file);
    try {
        db.LoadFromInputFile();
    } catch (const NotMemoPlusFile& e) {
        // Like every other file that cannot be read: the message names the file.
        throw LodestarError(file + ": " + e.what());
    }

    // The images first: a failure to write them ends the run before any output.
    if (const std::string* dir = parsed.Option("--images")) WriteImages(db, *dir);
    JsonWriter out;
    out.BeginObject();
    out.StringMember("file", file);
    out.Member("truncated", db.Truncated());
    out.StringMember("kind", DrawingKindName(db.Kind()));
    out.Key("entries").BeginArray();
    for (const auto& e : db.Entries()) {
        out.BeginObject();
        out.StringMember("key", e.key);
        out.StringMember("recordId", e.RecordId());
        out.TextMember("title", e.Title());
        out.Key("image").Int(e.image);
        out.TextMember("note", e.Note());
        out.EndObject();
    }
    out.EndArray();
    out.Member("images", db.Images().size());
    out.EndObject();
    out.Finish();
    if (db.Truncated()) WarnTruncated(file);
    return 0;
}

Commands::Add registration({"drawings", "drawings FILE [--images DIR]",
                            "drawing database entries; --images writes DIR/N.pbm", Run});

}  // namespace
}  // namespace lodestar::dump
