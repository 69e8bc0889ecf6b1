#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Whole-file reading and writing, from any thread. Failures are exceptions that name the file.
namespace engine {

bool FileExists(const std::string& path);
std::string ReadFile(const std::string& path);
/// Nothing when the file is missing or cannot be read.
std::optional<std::string> TryReadFile(const std::string& path);

/// Writes beside the file and renames, so that a kill leaves the old content or the new, and then flushes the folder,
/// so that the new content stays after a power cut too. Makes missing folders.
void ReplaceFile(const std::string& path, std::string_view content);
/// Makes the renames into a folder last. False when the folder cannot be flushed, as on some file systems.
bool SyncFolder(const std::string& folder);

/// Makes the folder and any missing parents, and lets only its owner reach into it. Throws when it cannot.
void MakePrivateFolder(const std::string& path);

/// The folder that holds the running program.
std::string ProgramFolder();

/// Whether a name from the outside, joined to a folder, stays inside that folder.
bool StaysInsideFolder(std::string_view relativePath);

}  // namespace engine
