#pragma once
// Long outputs made in pieces on several threads and handed on in order: a large file's records
// are formatted a block at a time by worker threads while the calling thread writes the blocks
// already made, so the bytes are those of one loop over the records and only a few blocks are
// held at once.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace lodestar {

/// The worker threads a piece maker uses: one per processor up to eight, none on a machine
/// with one processor (the pieces are then made on the calling thread).
inline size_t PieceWorkers() {
    const unsigned n = std::thread::hardware_concurrency();
    return n <= 1 ? 0 : std::min<size_t>(n, 8);
}

/// Makes pieces 0 to count - 1 with `make(piece, Out&)` and hands each to `take(piece, Out&)`
/// on the calling thread in order. `make` runs on worker threads, several pieces at once, and
/// must only read what no thread changes meanwhile; an `Out` is reused for later pieces, so
/// `make` starts by emptying it. When `make` raises an exception, what it made of that piece
/// is still taken, after the pieces before it, and then the exception comes through on the
/// calling thread; one from `take` stops the workers and comes through.
template <typename Out, typename Make, typename Take>
void MakePiecesInOrder(size_t count, Make make, Take take, size_t workers = PieceWorkers()) {
    if (count == 0) return;
    // Every piece on the calling thread, as one loop.
    auto alone = [&] {
        Out out;
        for (size_t p = 0; p < count; ++p) {
            std::exception_ptr failure;
            try {
                make(p, out);
            } catch (...) {
                failure = std::current_exception();
            }
            take(p, out);
            if (failure) std::rethrow_exception(failure);
        }
    };
    if (workers == 0 || count == 1) {
        alone();
        return;
    }
    workers = std::min(workers, count);
    // A ring of slots, two per worker: piece p is made in slot p % slots once the piece before
    // it in that slot was taken.
    struct Slot {
        Out out;
        size_t piece = 0;
        bool ready = false;
        std::exception_ptr failure;
    };
    const size_t slots = 2 * workers;
    std::vector<Slot> ring(slots);
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0;   // the next piece a worker takes up
    size_t taken = 0;  // pieces handed on so far
    bool stop = false;

    auto work = [&] {
        for (;;) {
            size_t p;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || next >= count || next < taken + slots; });
                if (stop || next >= count) return;
                p = next++;
            }
            Slot& slot = ring[p % slots];
            std::exception_ptr failure;
            try {
                make(p, slot.out);
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard lock(mutex);
                slot.piece = p;
                slot.ready = true;
                slot.failure = failure;
                if (failure) stop = true;  // nothing after a failed piece is wanted
            }
            changed.notify_all();
        }
    };

    std::vector<std::thread> threads;
    struct Join {
        std::vector<std::thread>& threads;
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stop;
        ~Join() {
            {
                std::lock_guard lock(mutex);
                stop = true;
            }
            changed.notify_all();
            for (auto& t : threads) t.join();
        }
    } join{threads, mutex, changed, stop};
    threads.reserve(workers);
    for (size_t w = 0; w < workers; ++w) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those started do the work
        }
    }
    if (threads.empty()) {
        alone();
        return;
    }

    for (size_t p = 0; p < count; ++p) {
        Slot& slot = ring[p % slots];
        std::exception_ptr failure;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slot.ready && slot.piece == p; });
            failure = slot.failure;
        }
        take(p, slot.out);
        if (failure) std::rethrow_exception(failure);
        {
            std::lock_guard lock(mutex);
            slot.ready = false;
            ++taken;
        }
        changed.notify_all();
    }
}

}  // namespace lodestar
