#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/util/FileStream.h"

/// The file operations with which the scripts install their own downloads. A refusal of the file system is an
/// exception unless said otherwise, and an empty path never stands for a folder.
namespace host::CLuaFunction {

/// Writes the records of an update pack below the folder: two hexadecimal digits for the name's length, the name,
/// eight for the data's length, the data. A bad record stops it; what was written before stays. Into the data folder,
/// the version list is not written but taken, after the other files, as a downloaded one is; one that is refused
/// is an exception.
void UnpackUpdateFile(const std::string& packPath, const std::string& targetFolder);
/// Hands a package to the activity's installer.
void InstallAPK(const std::string& path, bool isReTry);

void CreateDirectory(const std::string& path);
void CreatFolder(const std::string& path);
bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& fileName);
/// A missing file is no error.
void DeleteFile(const std::string& fileName);
std::string GetDirectoryName(const std::string& path);
/// In all subfolders, sorted.
std::vector<std::string> GetAllFiles(const std::string& path);

/// UTF-8, unless a byte order mark says otherwise.
std::string FileReadAllText(const std::string& fileName);
std::string ReadByteFile(const std::string& path);
void WriteAllBytes(const std::string& path, std::string_view bytes);
void WriteAllText(const std::string& path, std::string_view contents);
void WriteBytesByFileStream(const std::string& path, std::string_view bytes);
void WriteByteFile(std::string_view bytes, const std::string& path);
void WriteBundle(const std::string& path, std::string_view bytes);
std::shared_ptr<FileStream> CreateFileStream(const std::string& path, FileStream::Mode mode, FileStream::Access access);

/// Fails silently, also when the destination exists.
void ChangeFileName(const std::string& source, const std::string& destination);
/// Deletes the folder's entries, except those whose full path contains `exception`, when that is not empty.
void ClearFolder(const std::string& path, std::string_view exception = {});
/// Stops at a file that exists already.
void CopyFiles(const std::string& source, const std::string& destination);

}  // namespace host::CLuaFunction
