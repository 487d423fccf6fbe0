// A SQLite file system over the default one that can lose power: each file's writes are held
// in memory until the file is synced, as a disk's cache holds them, and reach the real file
// only then. When the power goes (after a chosen number of writes and syncs) every write not
// yet synced is dropped and each later operation fails, as if the machine had stopped there.
// File creation and removal are taken as durable at once.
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

  // For the file methods: counts one write or sync; false when it is the one the power goes at.
  bool Operate();
  void CountDropped(uint64_t writes) { dropped_writes_ += writes; }
  sqlite3_vfs* Real() const { return real_; }

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  uint64_t operations_ = 0;
  uint64_t cut_at_ = 0;  // 0: not armed
  uint64_t dropped_writes_ = 0;
  bool out_ = false;
};

}  // namespace lagoon::testing_support
