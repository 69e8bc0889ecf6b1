/*
 * Makes a uniquely named temporary folder and deletes it with its contents.
 */
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace support {

ScratchFolder::ScratchFolder() : _path(std::filesystem::temp_directory_path() / "quillaban-XXXXXX") {
    // mkdtemp fills in the X's in place, so `_path` then holds the real name.
    if (!mkdtemp(_path.data()))
        throw std::runtime_error("Cannot make " + _path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace support
