#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "framework/formats/VersionList.h"

namespace framework {

/// A resource on its way in. It is written beside its place and hashed as it arrives, and leaves nothing behind unless
/// it is committed. Every failure is an exception. Its SHA-256 is taken on a thread of its own.
class IncomingFile {
public:
    /// No link is followed below the folder `inside` (see `engine::CreateFileAnew`).
    IncomingFile(ResourceEntry entry, std::string path, std::string inside = {});
    ~IncomingFile();

    /// From any one thread. Refuses more than the announced length.
    void Append(std::string_view bytes);
    /// Checks the length, the hash and the SHA-256, and then puts the file in its place, for good.
    engine::Routine Commit();

private:
    ResourceEntry _entry;
    std::string _path;
    std::string _partialPath;
    std::string _inside;
    std::shared_ptr<std::FILE> _file;
    std::int64_t _length = 0;
    int _hash = 0;
    struct Hashing;
    std::unique_ptr<Hashing> _hashing;
    /// Of a scrambled resource, what has arrived while the scrambled part is not complete.
    std::string _beginning;
};

}  // namespace framework
