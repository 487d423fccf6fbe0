// The power-loss file system: held writes per file, applied at sync, dropped at the cut.
#include "tests/engine/prefs/power_loss_vfs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace lagoon::testing_support {
namespace {

// Puts a layer between SQLite and its default file system, so that a test decides when data
// reaches the real file. Open places a HeldFile in front of the real file's own memory and
// installs kMethods; from then on Write and Truncate queue Held entries, Read and FileSize lay
// them over the real contents, and Sync or Close replays them. The PowerLossVfs object is shared
// by the files opened through it and keeps the operation count, the cut and the space budget. Most
// other calls pass straight to the real file system.
constexpr const char* kVfsName = "lagoon-power-loss";

// One write or truncation not yet synced.
struct Held {
  bool truncate = false;
  sqlite3_int64 offset = 0;  // truncate: the new size
  std::string bytes;
};

// SQLite allocates szOsFile bytes for each file: ours, then the real file right after.
struct HeldFile {
  sqlite3_file base;  // first, as SQLite expects
  sqlite3_file* real;
  PowerLossVfs* vfs;
  std::vector<Held>* held;
};

// pAppData is set to the PowerLossVfs in its constructor, which is how these plain functions find
// their object.
PowerLossVfs* Owner(sqlite3_vfs* vfs) { return static_cast<PowerLossVfs*>(vfs->pAppData); }
HeldFile* AsHeld(sqlite3_file* file) { return reinterpret_cast<HeldFile*>(file); }

// The size the file has with its held writes on top.
int LogicalSize(HeldFile* file, sqlite3_int64* size) {
  sqlite3_int64 real_size = 0;
  if (const int rc = file->real->pMethods->xFileSize(file->real, &real_size); rc != SQLITE_OK) return rc;
  for (const Held& h : *file->held) {
    real_size = h.truncate ? h.offset : std::max(real_size, h.offset + static_cast<sqlite3_int64>(h.bytes.size()));
  }
  *size = real_size;
  return SQLITE_OK;
}

// Replays the entries oldest first, so overlapping writes end with the newest bytes. The list is
// cleared only when all succeeded; after a failure it stays whole, and replaying it from the start
// gives the same contents.
int ApplyHeld(HeldFile* file) {
  for (const Held& h : *file->held) {
    const int rc = h.truncate ? file->real->pMethods->xTruncate(file->real, h.offset)
                              : file->real->pMethods->xWrite(file->real, h.bytes.data(),
                                                             static_cast<int>(h.bytes.size()), h.offset);
    if (rc != SQLITE_OK) return rc;
  }
  file->held->clear();
  return SQLITE_OK;
}

int Close(sqlite3_file* f) {
  HeldFile* file = AsHeld(f);
  // Before the cut, what was written but never synced stays in the machine's cache and gets
  // to the disk in time; after it, that is gone.
  if (file->vfs->PowerIsOut()) {
    // Dropped entries are counted here, so DroppedWrites() rises when a file is closed after the
    // cut, not at the cut itself. Held truncations count too.
    file->vfs->CountDropped(file->held->size());
  } else {
    ApplyHeld(file);
  }
  delete file->held;
  return file->real->pMethods->xClose(file->real);
}

// Reads the real file, then lays the held entries over the buffer in order. For example, with 4096
// real bytes and a held write of 100 at 4096, a read of 200 at 4000 copies those 100 bytes to
// buffer position 96, finds a size of 4196, zeroes the last 4 bytes and reports a short read.
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  HeldFile* file = AsHeld(f);
  if (file->vfs->PowerIsOut()) return SQLITE_IOERR_READ;
  int rc = file->real->pMethods->xRead(file->real, buffer, amount, offset);
  // A short read is no failure yet: held writes may supply the bytes the real file lacks, and the
  // return code is settled from the logical size below.
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
  auto* out = static_cast<char*>(buffer);
  const sqlite3_int64 end = offset + amount;
  for (const Held& h : *file->held) {
    if (h.truncate) {
      // Clears what lay past the cut-off point, so that if a later write extends the file again,
      // the gap between reads as zeros and not as old real data.
      if (h.offset < end) std::memset(out + std::max<sqlite3_int64>(0, h.offset - offset), 0,
                                      static_cast<size_t>(end - std::max(h.offset, offset)));
      continue;
    }
    const sqlite3_int64 from = std::max(offset, h.offset);
    const sqlite3_int64 to = std::min(end, h.offset + static_cast<sqlite3_int64>(h.bytes.size()));
    // Copies only the overlap of the write and the requested range; from >= to means they don't
    // touch.
    if (from < to) std::memcpy(out + (from - offset), h.bytes.data() + (from - h.offset), static_cast<size_t>(to - from));
  }
  sqlite3_int64 size = 0;
  if (rc = LogicalSize(file, &size); rc != SQLITE_OK) return rc;
  if (end <= size) return SQLITE_OK;
  // Past the end reads as zeros, and SQLite is told the read fell short.
  const sqlite3_int64 from = std::max(offset, size);
  std::memset(out + (from - offset), 0, static_cast<size_t>(end - from));
  return SQLITE_IOERR_SHORT_READ;
}

// Takes the space the file needs to reach `end` (nothing when it is that long already), or
// with `shrink`, also gives back what lies past it.
int Resize(HeldFile* file, sqlite3_int64 end, bool shrink) {
  sqlite3_int64 size = 0;
  // Measured with the held entries included, so overwriting bytes inside the file costs no space
  // and each growth is paid for once.
  if (const int rc = LogicalSize(file, &size); rc != SQLITE_OK) return rc;
  if (end <= size) {
    if (shrink) file->vfs->GiveSpace(size - end);
    return SQLITE_OK;
  }
  return file->vfs->TakeSpace(end - size) ? SQLITE_OK : SQLITE_FULL;
}

int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  HeldFile* file = AsHeld(f);
  // Counted before the space check, so a write refused with SQLITE_FULL still moves the count
  // towards the cut.
  if (!file->vfs->Operate()) return SQLITE_IOERR_WRITE;
  // Must run before the entry is queued, or the size would already include this write and no
  // growth would be seen.
  if (const int rc = Resize(file, offset + amount, false); rc != SQLITE_OK) return rc;
  // Copies the bytes, because SQLite's buffer need not outlive the call.
  file->held->push_back(Held{false, offset, std::string(static_cast<const char*>(buffer), static_cast<size_t>(amount))});
  return SQLITE_OK;
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  HeldFile* file = AsHeld(f);
  // Only asks whether the power is out: a truncation doesn't count as an operation and can't
  // trigger the cut.
  if (file->vfs->PowerIsOut()) return SQLITE_IOERR_TRUNCATE;
  if (const int rc = Resize(file, size, true); rc != SQLITE_OK) return rc;
  file->held->push_back(Held{true, size, {}});
  return SQLITE_OK;
}

int Sync(sqlite3_file* f, int flags) {
  HeldFile* file = AsHeld(f);
  // When the cut falls on this sync, it returns before ApplyHeld, so none of this file's held
  // entries reach the real file.
  if (!file->vfs->Operate()) return SQLITE_IOERR_FSYNC;
  if (const int rc = ApplyHeld(file); rc != SQLITE_OK) return rc;
  return file->real->pMethods->xSync(file->real, flags);
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  HeldFile* file = AsHeld(f);
  if (file->vfs->PowerIsOut()) return SQLITE_IOERR_FSTAT;
  return LogicalSize(file, size);
}

int FileControl(sqlite3_file* f, int op, void* arg) {
  HeldFile* file = AsHeld(f);
  // A size hint would grow the real file past what is held: sizes are ours to keep.
  if (op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_OK;
  return file->real->pMethods->xFileControl(file->real, op, arg);
}

// Locks and the shared index go straight through: they are not what a power cut loses.
int Lock(sqlite3_file* f, int level) { return AsHeld(f)->real->pMethods->xLock(AsHeld(f)->real, level); }
// The lock calls don't check for the cut, so a connection can still release its locks after it.
int Unlock(sqlite3_file* f, int level) { return AsHeld(f)->real->pMethods->xUnlock(AsHeld(f)->real, level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return AsHeld(f)->real->pMethods->xCheckReservedLock(AsHeld(f)->real, out);
}
int SectorSize(sqlite3_file* f) { return AsHeld(f)->real->pMethods->xSectorSize(AsHeld(f)->real); }
int DeviceCharacteristics(sqlite3_file* f) {
  return AsHeld(f)->real->pMethods->xDeviceCharacteristics(AsHeld(f)->real);
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return AsHeld(f)->real->pMethods->xShmMap(AsHeld(f)->real, region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return AsHeld(f)->real->pMethods->xShmLock(AsHeld(f)->real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { AsHeld(f)->real->pMethods->xShmBarrier(AsHeld(f)->real); }
int ShmUnmap(sqlite3_file* f, int delete_flag) {
  return AsHeld(f)->real->pMethods->xShmUnmap(AsHeld(f)->real, delete_flag);
}
// No memory maps: every read comes through Read, where the held writes are.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // SQLITE_OK with a null pointer tells SQLite that no mapping is available, and it falls back to
  // xRead.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Filled by position, so the order must match sqlite3_io_methods. Version 3 is the one that
// includes Fetch and Unfetch.
const sqlite3_io_methods kMethods = {
    3,     Close,  Read,   Write,    Truncate,   Sync,       FileSize, Lock,    Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
    ShmUnmap, Fetch, Unfetch,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  PowerLossVfs* owner = Owner(vfs);
  HeldFile* file = AsHeld(f);
  file->base.pMethods = nullptr;  // SQLite closes only what opened
  if (owner->PowerIsOut()) return SQLITE_CANTOPEN;
  // The real file's memory starts right after ours; the constructor's szOsFile reserves room for
  // both.
  file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(HeldFile));
  file->vfs = owner;
  const int rc = owner->Real()->xOpen(owner->Real(), name, file->real, flags, out_flags);
  if (rc != SQLITE_OK) return rc;
  file->held = new std::vector<Held>();
  // Set last, once the real file is open and the list exists, since a non-null pMethods makes
  // SQLite call Close.
  file->base.pMethods = &kMethods;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int sync_dir) {
  if (Owner(vfs)->PowerIsOut()) return SQLITE_IOERR_DELETE;
  struct stat info {};
  // The size has to be taken before the removal; afterwards there is nothing left to measure. It
  // is given back only if the removal succeeded.
  const bool known = ::stat(name, &info) == 0;
  const int rc = Owner(vfs)->Real()->xDelete(Owner(vfs)->Real(), name, sync_dir);
  if (rc == SQLITE_OK && known) Owner(vfs)->GiveSpace(info.st_size);
  return rc;
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return Owner(vfs)->Real()->xAccess(Owner(vfs)->Real(), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return Owner(vfs)->Real()->xFullPathname(Owner(vfs)->Real(), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Owner(vfs)->Real()->xDlOpen(Owner(vfs)->Real(), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { Owner(vfs)->Real()->xDlError(Owner(vfs)->Real(), size, out); }
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return Owner(vfs)->Real()->xDlSym(Owner(vfs)->Real(), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { Owner(vfs)->Real()->xDlClose(Owner(vfs)->Real(), handle); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  return Owner(vfs)->Real()->xRandomness(Owner(vfs)->Real(), size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) { return Owner(vfs)->Real()->xSleep(Owner(vfs)->Real(), microseconds); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Owner(vfs)->Real()->xCurrentTime(Owner(vfs)->Real(), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return Owner(vfs)->Real()->xGetLastError(Owner(vfs)->Real(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return Owner(vfs)->Real()->xCurrentTimeInt64(Owner(vfs)->Real(), out);
}

}  // namespace

PowerLossVfs::PowerLossVfs() : real_(sqlite3_vfs_find(nullptr)) {
  // Version 2 is needed because CurrentTimeInt64 forwards to a method that version 1 lacks.
  if (real_ == nullptr || real_->iVersion < 2) throw std::runtime_error("no default SQLite file system to wrap");
  vfs_.iVersion = 2;
  vfs_.szOsFile = static_cast<int>(sizeof(HeldFile)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = kVfsName;
  vfs_.pAppData = this;
  vfs_.xOpen = Open;
  vfs_.xDelete = Delete;
  vfs_.xAccess = Access;
  vfs_.xFullPathname = FullPathname;
  vfs_.xDlOpen = DlOpen;
  vfs_.xDlError = DlError;
  vfs_.xDlSym = DlSym;
  vfs_.xDlClose = DlClose;
  vfs_.xRandomness = Randomness;
  vfs_.xSleep = Sleep;
  vfs_.xCurrentTime = CurrentTime;
  vfs_.xGetLastError = GetLastError;
  vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
  // SQLite keeps the address of vfs_, so this object must stay in place until the destructor
  // unregisters it. The 1 makes it the default.
  if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("cannot register the file system");
}

PowerLossVfs::~PowerLossVfs() {
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);  // the default again
}

// Counts from the present total: after 5 operations, CutAfter(3) sets 8, so two more succeed and
// the third fails. Zero disarms a pending cut but doesn't bring the power back.
void PowerLossVfs::CutAfter(uint64_t count) { cut_at_ = count == 0 ? 0 : operations_ + count; }

void PowerLossVfs::LimitSpace(uint64_t bytes) {
  limited_ = true;
  // Replaces whatever the balance had drifted to, as TakeSpace and GiveSpace adjust it even
  // without a limit.
  space_left_ = static_cast<int64_t>(bytes);
}

bool PowerLossVfs::TakeSpace(int64_t bytes) {
  // Growth that exactly uses up the balance still fits. With 100 left, taking 60 leaves 40; asking
  // for 50 is then refused and the 40 stay.
  if (limited_ && bytes > space_left_) {
    ++full_writes_;
    return false;
  }
  space_left_ -= bytes;
  return true;
}

bool PowerLossVfs::Operate() {
  if (out_) return false;
  ++operations_;
  // Once set, out_ stays set, and later calls return above without counting.
  if (cut_at_ != 0 && operations_ >= cut_at_) out_ = true;
  return !out_;
}

}  // namespace lagoon::testing_support
