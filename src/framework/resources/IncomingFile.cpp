#include "framework/resources/IncomingFile.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "framework/formats/Compression.h"
#include "framework/formats/Encryption.h"

namespace framework {

using namespace engine;

namespace {

[[noreturn]] void FailToWrite(const std::string& path) {
    throw Error("Cannot write {}: {}", path, std::generic_category().message(errno));
}

Promise<> Flush(std::shared_ptr<std::FILE> file, std::string path) {
    return RunInBackground([file = std::move(file), path = std::move(path)] {
        if (fdatasync(fileno(file.get())) != 0)
            FailToWrite(path);
    });
}

}  // namespace

IncomingFile::IncomingFile(ResourceEntry entry, std::string path)
    : _entry(std::move(entry)), _path(std::move(path)), _partialPath(_path + ".download") {
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path());
    std::FILE* file = std::fopen(_partialPath.c_str(), "wbe");
    if (!file)
        FailToWrite(_partialPath);
    _file.reset(file, std::fclose);
    std::setbuf(file, nullptr);
}

IncomingFile::~IncomingFile() {
    std::remove(_partialPath.c_str());
}

void IncomingFile::Append(std::string_view bytes) {
    if (std::ssize(bytes) > _entry.length - _length)
        throw Error("The file is longer than announced");
    if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, _file.get()) != 1)
        FailToWrite(_partialPath);
    _sha256.Add(bytes);
    const bool inBeginning = _entry.scrambled && std::cmp_less(_length, Encryption::ScrambledLength);
    _length += std::ssize(bytes);
    if (!inBeginning) {
        _hash = HashCode(bytes, _hash);
    } else if (_beginning.append(bytes).size() >= Encryption::ScrambledLength) {
        Encryption::GetQuickSelfXorBytes(_beginning, Encryption::KeyOf(_entry.hash));
        _hash = HashCode(std::exchange(_beginning, {}));
    }
}

Routine IncomingFile::Commit() {
    if (_length != _entry.length || _hash != _entry.hash)
        throw Error("The file does not have the announced length and hash");
    if (_entry.sha256.empty() || _sha256.Finish() != _entry.sha256)
        throw Error("The file's SHA-256 is not the one that the signed version list names");
    const Promise<> flushed = Flush(_file, _partialPath);
    co_await flushed;
    std::filesystem::rename(_partialPath, _path);
    const Promise<> settled =
        RunInBackground([folder = std::filesystem::path(_path).parent_path().string()] { SyncFolder(folder); });
    co_await settled;
}

}  // namespace framework
