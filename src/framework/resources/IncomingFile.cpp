/*
 * Writes arriving bytes to a partial file beside the final path while two hashes are computed: the
 * hash code of the plain content on the receiving thread, and the SHA-256 of the bytes as they
 * arrive on a worker fed through a bounded queue. `Commit` compares both with the entry and only
 * then moves the file into place; without it, the destructor removes the partial file.
 */
#include "framework/resources/IncomingFile.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/crypto/Crypto.h"
#include "framework/formats/Compression.h"
#include "framework/formats/Encryption.h"

namespace framework {

using namespace engine;

namespace {

[[noreturn]] void FailToWrite(const std::string& path) {
    throw Error("Cannot write {}: {}", path, std::generic_category().message(errno));
}

// The shared pointer keeps the file open until the background work is done, even if the
// `IncomingFile` is gone by then.
Promise<> Flush(std::shared_ptr<std::FILE> file, std::string path) {
    return RunInBackground([file = std::move(file), path = std::move(path)] {
        if (fdatasync(fileno(file.get())) != 0)
            FailToWrite(path);
    });
}

}  // namespace

/// Hashes what arrives on a thread of its own, so that the thread that receives it has only to write it.
struct IncomingFile::Hashing {
    /// Beyond this the receiving thread waits.
    static constexpr std::size_t MostWaiting = std::size_t{1} << 20;

    Hashing() : thread([this] { Run(); }) {}
    ~Hashing() { Finish(); }

    // The limit is tested before the piece is added, so a large piece still gets in: at 1,000,000
    // bytes waiting, 200,000 more are taken and the next call waits. Nothing may be added after
    // `Finish`, as no thread would hash it.
    void Add(std::string_view bytes) {
        std::unique_lock lock(mutex);
        roomy.wait(lock, [this] { return waiting < MostWaiting; });
        pieces.emplace_back(bytes);
        waiting += bytes.size();
        ready.notify_one();
    }

    /// The SHA-256 of all that was added.
    std::string Finish() {
        {
            const std::scoped_lock lock(mutex);
            closed = true;
            ready.notify_one();
        }
        // The lock is released by now, since `Run` needs it to drain the queue. A second call, as
        // from the destructor after `Commit`, finds nothing to join and returns the same digest.
        if (thread.joinable())
            thread.join();
        return digest;
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            ready.wait(lock, [this] { return !pieces.empty() || closed; });
            if (pieces.empty())
                break;
            const std::string piece = std::move(pieces.front());
            pieces.pop_front();
            lock.unlock();
            sha256.Add(piece);
            lock.lock();
            // Counted off only after hashing, so `waiting` includes the piece in hand.
            waiting -= piece.size();
            roomy.notify_one();
        }
        digest = sha256.Finish();
    }

    std::mutex mutex;
    std::condition_variable ready;
    std::condition_variable roomy;
    std::deque<std::string> pieces;
    std::size_t waiting = 0;
    bool closed = false;
    Sha256Hasher sha256;
    std::string digest;
    std::thread thread;  // last, so that it starts once the rest is there
};

IncomingFile::IncomingFile(ResourceEntry entry, std::string path, std::string inside)
    : _entry(std::move(entry)),
      _path(std::move(path)),
      _partialPath(_path + ".download"),
      _inside(std::move(inside)),
      _file(CreateFileAnew(_partialPath, _inside)),
      _hashing(std::make_unique<Hashing>()) {}

IncomingFile::~IncomingFile() {
    Guarded(nullptr, [this] { RemoveFile(_partialPath, _inside); });
}

void IncomingFile::Append(std::string_view bytes) {
    if (std::ssize(bytes) > _entry.length - _length)
        throw Error("The file is longer than announced");
    if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, _file.get()) != 1)
        FailToWrite(_partialPath);
    _hashing->Add(bytes);
    // Taken before `_length` moves on. With pieces of 40 bytes, the first two are gathered to 80,
    // unscrambled and hashed together; the third starts at 80 and is hashed directly.
    const bool inBeginning = _entry.scrambled && std::cmp_less(_length, Encryption::ScrambledLength);
    _length += std::ssize(bytes);
    if (!inBeginning) {
        _hash = HashCode(bytes, _hash);
    } else if (_beginning.append(bytes).size() >= Encryption::ScrambledLength) {
        Encryption::GetQuickSelfXorBytes(_beginning, Encryption::KeyOf(_entry.hash));
        _hash = HashCode(std::exchange(_beginning, {}));
    }
}

// The content is synced before the rename, as the new name could otherwise outlast a power cut
// that the content did not; syncing the folder then makes the rename itself last. The object must
// outlive this coroutine, which uses its members after the first wait.
Routine IncomingFile::Commit() {
    if (_length != _entry.length || _hash != _entry.hash)
        throw Error("The file does not have the announced length and hash");
    if (_entry.sha256.empty() || _hashing->Finish() != _entry.sha256)
        throw Error("The file's SHA-256 is not the one that the signed version list names");
    const Promise<> flushed = Flush(_file, _partialPath);
    co_await flushed;
    RenameInFolder(_partialPath, _path, _inside);
    const Promise<> settled =
        RunInBackground([folder = std::filesystem::path(_path).parent_path().string()] { SyncFolder(folder); });
    co_await settled;
}

}  // namespace framework
