/*
 * Wraps SQLite's default VFS in one that forwards nearly everything, with a switch that makes file
 * writes, truncates and syncs return an error code. Install looks up the real VFS and registers
 * the wrapper; from then on Open builds a File around each real file, and the functions in
 * kMethods unwrap it through Real. The switch is the global g_failing, so it acts on all files
 * opened through the wrapper, including those already open. Reads, locks and deletes go on working
 * while it is set.
 */
#include "host/platform/FaultyDisk.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace kw {
namespace {

// Null until Install runs. The forwarding functions use it unchecked, and Install takes a non-null
// value as the sign that it has already run.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};
// The SQLite result code that refused calls return; 0 (SQLITE_OK) lets them through.
int g_failing = 0;

// Our file, followed in the same allocation by the real file it forwards to.
struct File {
    // Must stay the first member: SQLite holds a sqlite3_file pointer, and Real casts it back to
    // File.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Refused before the real file is touched, so no partial data is written and the same file
    // works again once the code is back to 0.
    if (g_failing) return g_failing;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (g_failing) return g_failing;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (g_failing) return g_failing;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    // No memory-mapped pages: a write through a mapping would get past the full disk.
    *out = nullptr;
    return SQLITE_OK;
}
// Fetch hands out no page, so there is nothing to release.
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// The entries follow the order of sqlite3_io_methods. Version 3 tells SQLite that the
// shared-memory and the fetch functions are present.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* out, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(out);
    // SQLite allocates szOsFile bytes for each file, and the real file's part begins right after
    // File. With 8-byte pointers File takes 16 bytes, so real points at byte 16.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // SQLite calls xClose only on files whose methods are set.
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    g_real->xDlError(g_real, size, out);
}
void (*DlSym(sqlite3_vfs*, void* lib, const char* symbol))(void) {
    return g_real->xDlSym(g_real, lib, symbol);
}
void DlClose(sqlite3_vfs*, void* lib) {
    g_real->xDlClose(g_real, lib);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return g_real->xRandomness(g_real, size, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return g_real->xSleep(g_real, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return g_real->xGetLastError(g_real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}

}  // namespace

void FaultyDisk::Install() {
    if (g_real) return;
    // Must come before the registration below: afterwards the default would be the wrapper itself,
    // and its calls would forward to themselves without end.
    g_real = sqlite3_vfs_find(nullptr);
    // Version 2 covers xCurrentTimeInt64, the last entry set here; the system-call functions of
    // version 3 are not offered.
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "keepwatch-faulty-disk";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default. SQLite keeps the pointer and not a copy, so g_vfs needs static
    // storage.
    sqlite3_vfs_register(&g_vfs, 1);
}

void FaultyDisk::Fail(int code) {
    g_failing = code;
}

void FaultyDisk::Fill() {
    g_failing = SQLITE_FULL;
}

int FaultyDisk::Failing() {
    return g_failing;
}

bool FaultyDisk::Requested() {
    const char* value = std::getenv(kEnvironmentVariable);
    // Only the exact text 1 counts; 0, true or an empty value leave the disk alone.
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace kw
