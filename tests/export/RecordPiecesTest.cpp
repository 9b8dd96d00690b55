// An export's records made in blocks on worker threads give the drain the very pieces, and the
// tally the very counts, of one loop on the calling thread, a failing record included.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "export/RecordPieces.h"

namespace lodestar {
namespace {

struct Outcome {
    std::vector<std::string> pieces;  // what the drain got, in order
    std::string text;                 // what stayed in the result
    std::vector<std::pair<std::string, int>> leftOut;
    int written = 0;
    std::string failure;
};

// Records of sizes from none to a few kilobytes, every seventh refused for one of two reasons
// (the second of them after writing a little, which stays), the one at `failAt` raising; made
// through the blocks on `workers` threads (none: on the calling thread) or, with kLoop, by the
// loop the exports had.
constexpr size_t kLoop = static_cast<size_t>(-1);

Outcome Export(size_t count, size_t failAt, size_t workers, bool drain) {
    Outcome o;
    ExportResult result;
    result.text = "head\n";
    RecordTally& tally = result.Tally("record");
    TextDrain sink;
    if (drain) sink = [&](std::string_view piece) { o.pieces.emplace_back(piece); };
    auto write = [failAt](std::string& out, size_t i) -> const char* {
        if (i == failAt) {
            out += "half a record";
            throw std::runtime_error("record " + std::to_string(i));
        }
        if (i % 7 == 3) return "refused";
        if (i % 7 == 5) {
            out += "note;";
            return "noted";
        }
        out += std::to_string(i) + ':' + std::string(i * 37 % 4000, 'x') + '\n';
        return nullptr;
    };
    try {
        if (workers == kLoop) {
            for (size_t i = 0; i < count; ++i) {
                if (const char* why = write(result.text, i))
                    tally.LeaveOut(why);
                else
                    result.Wrote(tally);
                result.PassOn(sink);
            }
        } else {
            WriteRecordsInOrder(count, result, tally, sink, write, workers);
        }
        result.PassOn(sink, true);
    } catch (const std::runtime_error& e) {
        o.failure = e.what();
    }
    o.text = result.text;
    o.leftOut = tally.leftOut;
    o.written = tally.written;
    return o;
}

TEST(RecordPieces, BlocksOnWorkersGiveWhatOneLoopGives) {
    const size_t kNone = static_cast<size_t>(-1);
    struct Case {
        size_t count, failAt;
        bool drain;
    } cases[] = {{0, kNone, true},    {1, kNone, true},    {255, kNone, true},
                 {257, kNone, false}, {5000, kNone, true}, {5000, kNone, false},
                 {5000, 0, true},     {5000, 2600, true},  {5000, 4999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " records, failing at " << c.failAt
                                        << (c.drain ? ", drained" : ""));
        const Outcome loop = Export(c.count, c.failAt, kLoop, c.drain);
        for (size_t workers : {size_t{0}, size_t{1}, size_t{3}, size_t{8}}) {
            SCOPED_TRACE(testing::Message() << workers << " workers");
            const Outcome blocks = Export(c.count, c.failAt, workers, c.drain);
            EXPECT_EQ(blocks.pieces == loop.pieces, true);
            EXPECT_EQ(blocks.pieces.size(), loop.pieces.size());
            // After a failure the loop's result held half a record; no one reads it.
            if (loop.failure.empty()) {
                EXPECT_EQ(blocks.text == loop.text, true);
            }
            EXPECT_EQ(blocks.leftOut, loop.leftOut);
            EXPECT_EQ(blocks.written, loop.written);
            EXPECT_EQ(blocks.failure, loop.failure);
        }
        if (c.drain && c.count == 5000 && c.failAt == kNone) {
            EXPECT_GT(loop.pieces.size(), 2u);  // the drain got full pieces on the way
        }
    }
}

}  // namespace
}  // namespace lodestar
