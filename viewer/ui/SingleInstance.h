#pragma once
// One running copy per user: a lock file named after "1LSToday" in the user's runtime folder.
// A lock left by a copy that died is stale (its process is gone) and is taken over.

#include <QLockFile>
#include <QString>
#include <memory>

namespace lodestar {

class SingleInstance {
  public:
    /// The lock file's path: "1LSToday.lock" in $XDG_RUNTIME_DIR (or Qt's runtime folder).
    static QString LockPath();

    /// Takes the lock; false when another running copy holds it.
    bool TryAcquire();

  private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace lodestar
