#pragma once
// Live heap bytes, counted by a replaced global operator new and delete, for the benchmarks that
// report what a loaded reader holds. Include it in one source file of a program only: it defines
// the replacements.

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace lodestar::bench {
inline std::atomic<size_t> gLiveBytes{0};
}  // namespace lodestar::bench

void* operator new(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    lodestar::bench::gLiveBytes += malloc_usable_size(p);
    return p;
}
void* operator new[](size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    if (!p) return;
    lodestar::bench::gLiveBytes -= malloc_usable_size(p);
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
    operator delete(p);
}

namespace lodestar::bench {

/// The process's resident bytes (/proc/self/statm), 0 when unknown.
inline size_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long pages = 0, resident = 0;
    const bool ok = std::fscanf(f, "%lu %lu", &pages, &resident) == 2;
    std::fclose(f);
    return ok ? resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

/// What a freshly made reader holds after a load: the heap bytes allocated for it (capacities,
/// counted by the operator new above) and the resident bytes the process gained, which leave
/// out the pages of a reserve that no value reached.
struct Held {
    size_t heap = 0;
    size_t resident = 0;
};

/// What a freshly made `Reader` holds after `load(reader)`.
template <typename Reader, typename Load>
Held HeldBytes(Load load) {
    const size_t before = gLiveBytes;
    const size_t residentBefore = ResidentBytes();
    Reader fresh;
    load(fresh);
    const size_t residentAfter = ResidentBytes();
    return {gLiveBytes - before,
            residentAfter > residentBefore ? residentAfter - residentBefore : 0};
}

}  // namespace lodestar::bench
