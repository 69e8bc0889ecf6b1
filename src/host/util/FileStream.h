#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace host {

/// An open file that a script holds. Every refusal of the file system, and any use after `Close`, is an exception.
class FileStream final : public engine::Shared {
public:
    enum class Mode { CreateNew = 1, Create, Open, OpenOrCreate, Truncate, Append };
    enum class Access { Read = 1, Write, ReadWrite };

    FileStream(std::string path, Mode mode, Access access);
    ~FileStream() override { Close(); }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    /// Fewer bytes at the end of the file.
    std::string Read(std::int64_t count);
    void Write(std::string_view bytes);
    std::int64_t Length() const;
    std::int64_t Position() const;
    void SetPosition(std::int64_t position);
    void Close();

private:
    template <class T>
    T Checked(T result) const;

    std::string _path;
    int _descriptor = -1;
};

}  // namespace host
