/*
 * Reads and writes bundles, and works out which others a bundle needs. The constructor compares
 * the checksum before libzip sees the archive, then reads the name and lists the other entries,
 * whose contents are unpacked only when `Read` asks for them. `Write` builds the zip in memory and
 * puts the header in front. An open archive reads straight from `_bytes`, so that string must not
 * change while the bundle lives.
 */
#include "engine/assets/Bundle.h"

#include <algorithm>
#include <array>

#include <zip.h>
#include <zlib.h>

#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "engine/core/Threads.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {
namespace {

constexpr std::string_view Magic = "QBN1";
constexpr std::size_t HeaderSize = 8;
/// The entry that holds the bundle's name.
constexpr const char* NameEntry = ".name";

// Serves both writing and checking. The checksum's lowest byte goes first: 0x12345678 is stored as
// 78 56 34 12.
std::string HeaderFor(std::string_view archive) {
    const uLong sum = crc32_z(0, reinterpret_cast<const Bytef*>(archive.data()), archive.size());
    std::string header(Magic);
    for (int shift = 0; shift < 32; shift += 8)
        header += static_cast<char>(sum >> shift);
    return header;
}

zip* OpenArchive(zip_source_t* source, int flags) {
    zip* archive = source ? zip_open_from_source(source, flags, nullptr) : nullptr;
    if (!archive) {
        // An archive takes over its source only when it opens, so after a failure the reference is
        // given back here.
        zip_source_free(source);
        throw Error("The bundle is corrupt");
    }
    return archive;
}

// The archive doesn't copy `bytes`, which must therefore live until it is closed. A path that is
// already in the archive is refused, so no file can be called ".name".
void AddEntry(zip* archive, const std::string& path, const std::string& bytes) {
    const zip_int64_t index = zip_file_add(archive, path.c_str(),
                                           zip_source_buffer(archive, bytes.data(), bytes.size(), 0), ZIP_FL_ENC_UTF_8);
    // Month and day in the DOS format, with the year 1980 as 0. A fixed date keeps the time of
    // writing out of the bytes, so that the same files give the same bundle.
    constexpr zip_uint16_t FirstOfJanuary1980 = 1 << 5 | 1;
    // These formats are compressed already, and deflating them again would gain next to nothing.
    const bool compressed = path.ends_with(".png") || path.ends_with(".jpg") || path.ends_with(".ogg");
    if (index < 0 || zip_file_set_dostime(archive, index, 0, FirstOfJanuary1980, 0) != 0 ||
        zip_set_file_compression(archive, index, compressed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0)
        throw Error("Cannot add {} to a bundle: {}", path, zip_strerror(archive));
}

}  // namespace

bool Bundle::LooksLikeOne(std::string_view bytes) {
    // Looks at the first bytes and the length alone; the checksum is left to the constructor.
    return bytes.size() > HeaderSize && bytes.starts_with(Magic);
}

Bundle::Bundle(std::string bytes) : _bytes(std::move(bytes)), _archive(nullptr, zip_discard) {
    if (!LooksLikeOne(_bytes))
        throw Error("The data is no bundle");
    const std::string_view archive = std::string_view(_bytes).substr(HeaderSize);
    if (!_bytes.starts_with(HeaderFor(archive)))
        throw Error("The bundle is truncated or corrupt");

    _archive.reset(OpenArchive(zip_source_buffer_create(archive.data(), archive.size(), 0, nullptr), ZIP_RDONLY));
    // Needs the opened archive. A bundle without this entry is refused, as `Read` throws.
    _name = Bundle::Read(NameEntry);
    for (zip_int64_t i = 0; i < zip_get_num_entries(_archive.get(), 0); ++i)
        if (const char* path = zip_get_name(_archive.get(), i, 0); path && path != std::string_view(NameEntry))
            List(path);
}

std::shared_ptr<Bundle> Bundle::FromMemory(std::string bytes) {
    return std::make_shared<Bundle>(std::move(bytes));
}

std::shared_ptr<Bundle> Bundle::FromFile(const std::string& path, std::size_t offset) {
    std::string bytes = ReadFile(path);
    // The bundle may follow other data in the file, which is dropped, so that the header comes
    // first.
    bytes.erase(0, offset);
    try {
        return FromMemory(std::move(bytes));
    } catch (const Error& error) {
        throw Error("{}: {}", path, error.what());
    }
}

Promise<std::shared_ptr<Bundle>> Bundle::FromFileAsync(std::string path, std::size_t offset) {
    return RunInBackground([path = std::move(path), offset] { return FromFile(path, offset); });
}

Promise<std::shared_ptr<Bundle>> Bundle::FromMemoryAsync(std::string bytes) {
    return RunInBackground([bytes = std::move(bytes)]() mutable { return FromMemory(std::move(bytes)); });
}

std::string Bundle::Read(const std::string& path) {
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(_archive.get(), path.c_str(), 0),
                                                                 zip_fclose);
    // In pieces, because the length that the archive announces is only a claim.
    std::string bytes;
    std::array<char, 1 << 16> piece;
    // Stays at -1 when the entry can't be opened, so that this fails like a broken read. An empty
    // entry ends with 0 and is fine.
    zip_int64_t count = -1;
    while (file && (count = zip_fread(file.get(), piece.data(), piece.size())) > 0)
        bytes.append(piece.data(), count);
    if (count < 0)
        throw Error("{} is corrupt in the bundle {}", path, _name);
    return bytes;
}

std::string Bundle::Write(const std::string& name, const std::map<std::string, std::string>& files) {
    const std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> buffer(
        zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    zip_source_keep(buffer.get());  // the archive would take it along when it closes
    std::unique_ptr<zip, void (*)(zip*)> archive(OpenArchive(buffer.get(), ZIP_TRUNCATE), zip_discard);
    AddEntry(archive.get(), NameEntry, name);
    for (const auto& [path, bytes] : files)
        AddEntry(archive.get(), path, bytes);
    if (zip_close(archive.get()) != 0)
        throw Error("Cannot write the bundle {}: {}", name, zip_strerror(archive.get()));
    // A successful close has freed the archive already. After a failed one it still exists, for
    // the message above and for `zip_discard`.
    std::ignore = archive.release();

    // The size is known only now, because closing is what writes the archive into the buffer.
    zip_stat_t stat;
    zip_source_stat(buffer.get(), &stat);
    std::string bytes(stat.size, '\0');
    zip_source_open(buffer.get());
    zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    return HeaderFor(bytes) + bytes;
}

void BundleManifest::Entry::Describe(TypeBuilder<Entry>& type) {
    type.Field("name", &Entry::name).Field("dependencies", &Entry::dependencies);
}

void BundleManifest::Describe(TypeBuilder<BundleManifest>& type) {
    type.Field("bundles", &BundleManifest::bundles);
}

// `found` is both the result and the queue. If A needs B, and B needs C and A, it grows from A to
// A, B and then A, B, C, and A is taken off at the end. Keeping A in front until then stops the
// circle from adding it again. A bundle that the manifest doesn't list adds nothing further.
std::vector<std::string> BundleManifest::AllDependencies(std::string_view bundle) const {
    std::vector<std::string> found{std::string(bundle)};
    for (std::size_t next = 0; next < found.size(); ++next) {
        const auto entry =
            std::ranges::find(bundles, ToLower(found[next]), [](auto& each) { return ToLower(each.name); });
        if (entry != bundles.end())
            for (const std::string& dependency : entry->dependencies)
                if (std::ranges::count(found, ToLower(dependency), ToLower) == 0)
                    found.push_back(dependency);
    }
    found.erase(found.begin());
    return found;
}

}  // namespace engine
