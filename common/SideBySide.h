#pragma once
// A few jobs run at once: job 0 on the calling thread, the others on threads of their own while
// threads can be had, the rest on the calling thread after its own.

#include <cstddef>
#include <exception>
#include <future>
#include <system_error>
#include <vector>

namespace lodestar {

/// Runs job(k) for every k in [0, count), side by side, and returns once all have ended. The
/// first exception a job raises comes through after every job has ended, so the jobs may use
/// what the caller holds.
template <typename Job>
void RunSideBySide(size_t count, const Job& job) {
    std::vector<std::future<void>> others;
    size_t here = count;  // the first job no thread could be had for
    for (size_t k = 1; k < count; ++k) {
        try {
            others.push_back(std::async(std::launch::async, [&job, k] { job(k); }));
        } catch (const std::system_error&) {
            here = k;
            break;
        }
    }
    std::exception_ptr failure;
    auto run = [&](size_t k) {
        try {
            job(k);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    if (count > 0) run(0);
    for (size_t k = here; k < count; ++k) run(k);
    for (std::future<void>& other : others) {
        try {
            other.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace lodestar
