// FaultVfs: an SQLite VFS over the default one, installed as the default for as long as it lives, for the
// preference store's fault tests. It counts the writes, syncs and opens of every file SQLite opens (the
// database, its WAL, a journal) and can fail the Nth of them: a write with the code asked for (a full disk,
// SQLITE_FULL, or an I/O error), a sync with SQLITE_IOERR_FSYNC, an open with SQLITE_CANTOPEN. It can also
// hold the files to a byte budget, the room left on a nearly full disk: a write that would grow them past it
// fails with SQLITE_FULL and writes nothing, and shrinking or deleting a file gives its bytes back.
// One at a time per process; safe from every thread SQLite calls it on.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>

namespace Engine::Testing {

class FaultVfs {
  public:
    FaultVfs() {
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "zorel-fault";
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pAppData = this;
        _vfs.xOpen = &Open;
        _vfs.xDelete = &Delete;
        Active() = this;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(_real, 1);
        Active() = nullptr;
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    /// The `n`th write, sync or open from now on (1 = the next one) fails; a failing write answers
    /// `writeCode`. 0 fails nothing.
    void FailAt(long n, int writeCode = SQLITE_FULL) {
        _operations = 0;
        _failAt = n;
        _writeCode = writeCode;
    }
    /// Writes, syncs and opens since the last FailAt.
    long Operations() const { return _operations; }
    /// Whether the fault asked for has happened.
    bool Failed() const { return _failAt > 0 && _operations >= _failAt; }
    /// The files may grow by `bytes` in all from their sizes now (files opened later start at 0).
    void LimitGrowth(std::int64_t bytes) {
        std::lock_guard lock(_mutex);
        std::int64_t used = 0;
        for (auto& [name, size] : _sizes) used += size;
        _limit = used + bytes;
    }
    /// The most the files held together at any moment.
    std::int64_t PeakBytes() const {
        std::lock_guard lock(_mutex);
        return _peak;
    }

  private:
    struct File {
        sqlite3_file Base;
        sqlite3_file* Real;
        FaultVfs* Owner;
        std::string* Name;
    };

    static FaultVfs*& Active() {
        static FaultVfs* active = nullptr;
        return active;
    }
    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    // True when this operation is the one to fail.
    bool Count() { return ++_operations == _failAt && _failAt > 0; }

    std::int64_t Used() const {
        std::int64_t used = 0;
        for (auto& [name, size] : _sizes) used += size;
        return used;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultVfs*>(vfs->pAppData);
        auto* shim = Of(file);
        shim->Base.pMethods = nullptr;
        if (self->Count()) return SQLITE_CANTOPEN;
        shim->Real = reinterpret_cast<sqlite3_file*>(shim + 1);
        shim->Owner = self;
        int rc = self->_real->xOpen(self->_real, name, shim->Real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        shim->Name = new std::string(name ? name : "");
        sqlite3_int64 size = 0;
        if (shim->Real->pMethods->xFileSize(shim->Real, &size) != SQLITE_OK) size = 0;
        {
            std::lock_guard lock(self->_mutex);
            self->_sizes[*shim->Name] = size;
        }
        shim->Base.pMethods = &Methods();
        return SQLITE_OK;
    }

    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* self = static_cast<FaultVfs*>(vfs->pAppData);
        int rc = self->_real->xDelete(self->_real, name, syncDir);
        if (rc == SQLITE_OK) {
            std::lock_guard lock(self->_mutex);
            self->_sizes.erase(name);
        }
        return rc;
    }

    static int Close(sqlite3_file* file) {
        auto* shim = Of(file);
        int rc = shim->Real->pMethods->xClose(shim->Real);
        delete shim->Name;
        return rc;
    }
    static int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
        auto* shim = Of(file);
        return shim->Real->pMethods->xRead(shim->Real, data, amount, offset);
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        auto* shim = Of(file);
        auto* self = shim->Owner;
        if (self->Count()) return self->_writeCode;
        {
            std::lock_guard lock(self->_mutex);
            auto& size = self->_sizes[*shim->Name];
            const std::int64_t end = offset + amount;
            if (end > size) {
                if (self->Used() + (end - size) > self->_limit) return SQLITE_FULL;
                size = end;
                self->_peak = std::max(self->_peak, self->Used());
            }
        }
        return shim->Real->pMethods->xWrite(shim->Real, data, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        auto* shim = Of(file);
        int rc = shim->Real->pMethods->xTruncate(shim->Real, size);
        if (rc == SQLITE_OK) {
            std::lock_guard lock(shim->Owner->_mutex);
            auto& known = shim->Owner->_sizes[*shim->Name];
            known = std::min<std::int64_t>(known, size);
        }
        return rc;
    }
    static int Sync(sqlite3_file* file, int flags) {
        auto* shim = Of(file);
        if (shim->Owner->Count()) return SQLITE_IOERR_FSYNC;
        return shim->Real->pMethods->xSync(shim->Real, flags);
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        auto* shim = Of(file);
        return shim->Real->pMethods->xFileSize(shim->Real, size);
    }
    static int Lock(sqlite3_file* file, int level) {
        auto* shim = Of(file);
        return shim->Real->pMethods->xLock(shim->Real, level);
    }
    static int Unlock(sqlite3_file* file, int level) {
        auto* shim = Of(file);
        return shim->Real->pMethods->xUnlock(shim->Real, level);
    }
    static int CheckReservedLock(sqlite3_file* file, int* out) {
        auto* shim = Of(file);
        return shim->Real->pMethods->xCheckReservedLock(shim->Real, out);
    }
    static int FileControl(sqlite3_file* file, int op, void* arg) {
        auto* shim = Of(file);
        // Growth hints would make the real file larger behind the budget's back.
        if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE) return SQLITE_NOTFOUND;
        return shim->Real->pMethods->xFileControl(shim->Real, op, arg);
    }
    static int SectorSize(sqlite3_file* file) {
        auto* shim = Of(file);
        return shim->Real->pMethods->xSectorSize(shim->Real);
    }
    static int DeviceCharacteristics(sqlite3_file* file) {
        auto* shim = Of(file);
        return shim->Real->pMethods->xDeviceCharacteristics(shim->Real);
    }
    static int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
        auto* shim = Of(file);
        return shim->Real->pMethods->xShmMap(shim->Real, page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        auto* shim = Of(file);
        return shim->Real->pMethods->xShmLock(shim->Real, offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) {
        auto* shim = Of(file);
        shim->Real->pMethods->xShmBarrier(shim->Real);
    }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        auto* shim = Of(file);
        return shim->Real->pMethods->xShmUnmap(shim->Real, deleteFlag);
    }

    // Version 2: shared memory for WAL, which every file of ours needs; no memory-mapped reads, which
    // would bypass the counted calls.
    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = {2,
                                                   &Close,
                                                   &Read,
                                                   &Write,
                                                   &Truncate,
                                                   &Sync,
                                                   &FileSize,
                                                   &Lock,
                                                   &Unlock,
                                                   &CheckReservedLock,
                                                   &FileControl,
                                                   &SectorSize,
                                                   &DeviceCharacteristics,
                                                   &ShmMap,
                                                   &ShmLock,
                                                   &ShmBarrier,
                                                   &ShmUnmap,
                                                   nullptr,
                                                   nullptr};
        return methods;
    }

    sqlite3_vfs* _real;
    sqlite3_vfs _vfs;
    std::atomic<long> _operations{0};
    std::atomic<long> _failAt{0};
    std::atomic<int> _writeCode{SQLITE_FULL};
    mutable std::mutex _mutex;
    std::map<std::string, std::int64_t> _sizes;
    std::int64_t _limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t _peak = 0;
};

}  // namespace Engine::Testing
