#include "common/MappedImage.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace lodestar {

namespace {

// The mappings being read, for the bus-error handler: a page of a file cut short while mapped
// raises SIGBUS when read. The handler puts a page of zeros in its place and notes the loss, so
// the reader ends normally and its caller reads the file again. An entry is free while its
// begin is 0 and being set up or taken down while it is 1.
constexpr int kSlots = 64;
struct Slot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> lost{false};
};
Slot g_slots[kSlots];
struct sigaction g_previous {};

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : g_slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        if (begin <= 1 || address < begin || address >= slot.end.load(std::memory_order_relaxed))
            continue;
        const std::uintptr_t page = address & ~static_cast<std::uintptr_t>(::getpagesize() - 1);
        void* zeros =
            ::mmap(reinterpret_cast<void*>(page), static_cast<std::size_t>(::getpagesize()),
                   PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) break;
        slot.lost.store(true, std::memory_order_relaxed);
        return;
    }
    // Not a page of ours: the error as it would have been without this handler.
    if (g_previous.sa_flags & SA_SIGINFO) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
    } else {
        // The default action once the faulting access runs again.
        ::sigaction(SIGBUS, &g_previous, nullptr);
    }
}

void InstallHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

int TakeSlot(std::uintptr_t begin, std::uintptr_t end) {
    for (int i = 0; i < kSlots; ++i) {
        std::uintptr_t free = 0;
        if (!g_slots[i].begin.compare_exchange_strong(free, 1)) continue;
        g_slots[i].end.store(end, std::memory_order_relaxed);
        g_slots[i].lost.store(false, std::memory_order_relaxed);
        g_slots[i].begin.store(begin, std::memory_order_release);
        return i;
    }
    return -1;
}

}  // namespace

MappedImage::MappedImage(const std::string& path, std::size_t mostBytes) : file_(path, mostBytes) {
    const std::size_t size = file_.Size();
    if (size > 0) {
        InstallHandler();
        // Every page mapped at once: the reader goes through all of them.
        void* map =
            ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file_.Descriptor(), 0);
        if (map != MAP_FAILED) {
            const auto begin = reinterpret_cast<std::uintptr_t>(map);
            slot_ = TakeSlot(begin, begin + size);
            if (slot_ >= 0) {
                map_ = map;
                mapSize_ = size;
                bytes_ = std::string_view(static_cast<const char*>(map), size);
                return;
            }
            ::munmap(map, size);
        }
    }
    // Nothing to map (a file whose size says nothing, as many a system file's), or no mapping
    // to be had: read as ReadWholeFile reads.
    read_ = file_.ReadWhole();
    bytes_ = read_;
}

MappedImage::~MappedImage() {
    if (!map_) return;
    g_slots[slot_].begin.store(1, std::memory_order_release);
    ::munmap(map_, mapSize_);
    g_slots[slot_].begin.store(0, std::memory_order_release);
}

bool MappedImage::Intact() const {
    if (!map_) return true;
    return !g_slots[slot_].lost.load(std::memory_order_relaxed) && file_.Unchanged();
}

}  // namespace lodestar
