#pragma once
// An export's records written a block at a time on worker threads and added to its text in
// file order, so the text, the tally and what the drain is given are those of one loop over
// the records.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "export/OrderedPieces.h"
#include "export/RecordSelection.h"

namespace lodestar {

/// Adds the texts of records 0 to count - 1 to `result`: `write(std::string& out, size_t i)`
/// appends record i to `out` and returns null, or returns why the record was left out. The
/// records are made in blocks on worker threads (so `write` must only read what no thread
/// changes meanwhile); on the calling thread each record's text is added in turn, counted in
/// `tally` and passed on through `drain` whenever a piece is full, as one loop would do. An
/// exception from `write` comes through after the records before it were added.
template <typename Write>
void WriteRecordsInOrder(size_t count, ExportResult& result, RecordTally& tally,
                         const TextDrain& drain, Write write, size_t workers = PieceWorkers()) {
    struct Block {
        std::string text;
        std::vector<size_t> ends;      // where each record's text ends in `text`
        std::vector<const char*> why;  // per record: why it was left out, or null
    };
    constexpr size_t kRecordsPerBlock = 512;
    MakePiecesInOrder<Block>((count + kRecordsPerBlock - 1) / kRecordsPerBlock,
                             [&](size_t piece, Block& b) {
                                 b.text.clear();
                                 b.ends.clear();
                                 b.why.clear();
                                 const size_t end = std::min(count, (piece + 1) * kRecordsPerBlock);
                                 for (size_t i = piece * kRecordsPerBlock; i < end; ++i) {
                                     const char* why = write(b.text, i);
                                     b.ends.push_back(b.text.size());
                                     b.why.push_back(why);
                                 }
                             },
                             [&](size_t, Block& b) {
                                 size_t begin = 0;
                                 for (size_t k = 0; k < b.ends.size(); ++k) {
                                     result.text.append(b.text, begin, b.ends[k] - begin);
                                     begin = b.ends[k];
                                     if (b.why[k])
                                         tally.LeaveOut(b.why[k]);
                                     else
                                         result.Wrote(tally);
                                     result.PassOn(drain);
                                 }
                             },
                             workers);
}

}  // namespace lodestar
