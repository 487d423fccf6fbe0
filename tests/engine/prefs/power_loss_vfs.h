// A SQLite file system over the default one that can lose power: each file's writes are held
// in memory until the file is synced, as a disk's cache holds them, and reach the real file
// only then. When the power goes (after a chosen number of writes and syncs) every write not
// yet synced is dropped and each later operation fails, as if the machine had stopped there.
// File creation and removal are taken as durable at once. It can also play a small volume:
// with its space limited, a write or truncation that would make the files grow past what is
// left fails with SQLITE_FULL, and shrinking or removing a file gives the space back.
#pragma once

#include <sqlite3.h>

#include <cstdint>

namespace lagoon::testing_support {

class PowerLossVfs {
 public:
  // Registers itself as SQLite's default for as long as it lives; the one before is the
  // default again afterwards. Close every connection opened through it first.
  PowerLossVfs();
  ~PowerLossVfs();
  PowerLossVfs(const PowerLossVfs&) = delete;
  PowerLossVfs& operator=(const PowerLossVfs&) = delete;

  // The power goes at the `count`-th write or sync from now (that one fails).
  void CutAfter(uint64_t count);
  bool PowerIsOut() const { return out_; }
  uint64_t Operations() const { return operations_; }       // writes and syncs so far
  uint64_t DroppedWrites() const { return dropped_writes_; }  // held writes the cut threw away

  // From now on the files may grow by `bytes` in all (the shared index is not counted).
  void LimitSpace(uint64_t bytes);
  // Room again: growth no longer fails.
  void LiftSpaceLimit() { limited_ = false; }
  uint64_t FullWrites() const { return full_writes_; }  // growths refused for want of space

  // For the file methods: counts one write or sync; false when it is the one the power goes at.
  bool Operate();
  void CountDropped(uint64_t writes) { dropped_writes_ += writes; }
  // For the file methods: false (and nothing taken) when `bytes` more do not fit.
  bool TakeSpace(int64_t bytes);
  void GiveSpace(int64_t bytes) { space_left_ += bytes; }
  sqlite3_vfs* Real() const { return real_; }

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  uint64_t operations_ = 0;
  uint64_t cut_at_ = 0;  // 0: not armed
  uint64_t dropped_writes_ = 0;
  bool out_ = false;
  bool limited_ = false;
  int64_t space_left_ = 0;  // while limited
  uint64_t full_writes_ = 0;
};

}  // namespace lagoon::testing_support
