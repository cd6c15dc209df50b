#pragma once
// A testing aid: a SQLite file system that passes everything to the default one, except that
// it can be told the disk is full, and then refuses every write, sync and truncate the way a
// full disk or a failing device does. Installed as SQLite's default, so a store opened after
// Install() goes through it. Tests turn it on and off around the writes they want to fail;
// a run of the program gets it with KEEPWATCH_TEST_DISK_FULL=1 in its environment (the disk
// is then full from the moment the store has opened). Not thread-safe.

namespace kw {

class FaultyDisk {
public:
    // The environment variable that asks a run of the program for a full disk.
    static constexpr const char* kEnvironmentVariable = "KEEPWATCH_TEST_DISK_FULL";

    // Registers the file system as SQLite's default (once; later calls do nothing).
    static void Install();
    // Starts refusing writes with `code` (SQLITE_FULL, SQLITE_IOERR_WRITE, ...); 0 frees the
    // disk again.
    static void Fail(int code);
    // Fail(SQLITE_FULL).
    static void Fill();
    // The code writes fail with now (0: they succeed).
    static int Failing();
    // Whether the environment asks for a full disk.
    static bool Requested();
};

}  // namespace kw
