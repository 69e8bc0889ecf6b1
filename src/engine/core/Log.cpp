/*
 * Turns log calls from any thread into entries that are printed and handed to listeners. Log and
 * LogException both go through Submit, which adds a native stack trace to errors that bring none
 * and then chooses the route by engine state and thread. A native trace takes its names from the
 * dynamic symbols and, for the program's own functions, from the symbol table in its file.
 */
#include "engine/core/Log.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Threads.h"

namespace engine {
namespace {

void Print(const LogEntry& entry) {
    // Indexed by the level's number, so the order must follow LogLevel: Warning is 1 and gives
    // "warning: ".
    constexpr std::array Prefixes{"", "warning: ", "error: ", "exception: "};
    std::string line = Prefixes[static_cast<int>(entry.level)] + entry.message;
    if (!entry.context.empty())
        line += " [" + entry.context + "]";
    line += '\n';
    // An error's trace stays in the entry for listeners; only an exception's is printed.
    if (entry.level == LogLevel::Exception)
        line += entry.stackTrace;
    // One write for the whole entry, so that entries from several threads do not mix.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void Submit(LogEntry entry) {
    // Taken on the calling thread, because once the entry is posted the stack would be the main
    // thread's.
    if (entry.level >= LogLevel::Error && entry.stackTrace.empty())
        entry.stackTrace = NativeStackTrace();
    // Without a running engine the entry bypasses the Logger, so neither `printing` nor the
    // listeners apply.
    if (!Engine::IsRunning())
        Print(entry);
    else if (Engine::OnMainThread())
        The<Logger>().Write(entry);
    else
        PostToMainThread([entry = std::move(entry)] { The<Logger>().Write(entry); });
}

/// Reads what it is asked for from a file, or nothing.
template <class T>
std::optional<T> ReadAt(int file, std::uint64_t offset) {
    T value;
    // A short read, as at the end of the file, counts as nothing.
    if (pread(file, &value, sizeof value, static_cast<off_t>(offset)) != static_cast<ssize_t>(sizeof value))
        return std::nullopt;
    return value;
}

/// Names the functions of the program itself that hold these offsets from where it is loaded, from the symbol table
/// in its file. The program exports none of its symbols, which would keep megabytes of names in memory from the start
/// for the few traces that it writes.
std::map<std::uintptr_t, std::string> NamesInProgram(const std::vector<std::uintptr_t>& offsets) {
    std::map<std::uintptr_t, std::string> names;
    const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return names;
    const auto header = ReadAt<Elf64_Ehdr>(file, 0);
    std::optional<Elf64_Shdr> symbols;
    std::optional<Elf64_Shdr> strings;
    // A different entry size would misplace every read, so such a file is not searched.
    for (int i = 0; header && header->e_shentsize == sizeof(Elf64_Shdr) && i < header->e_shnum && !symbols; ++i) {
        const auto section = ReadAt<Elf64_Shdr>(file, header->e_shoff + i * sizeof(Elf64_Shdr));
        if (section && section->sh_type == SHT_SYMTAB && section->sh_link < header->e_shnum) {
            symbols = section;
            // A symbol table's sh_link is the index of the section that holds its names.
            strings = ReadAt<Elf64_Shdr>(file, header->e_shoff + section->sh_link * sizeof(Elf64_Shdr));
        }
    }
    // Maps each offset to its name's place in the string table, so that only matching symbols cost
    // a read there.
    std::map<std::uintptr_t, std::uint32_t> found;
    std::vector<Elf64_Sym> batch(4096);
    for (std::uint64_t at = 0; symbols && strings && at + sizeof(Elf64_Sym) <= symbols->sh_size;) {
        const std::uint64_t bytes = std::min<std::uint64_t>(batch.size() * sizeof(Elf64_Sym), symbols->sh_size - at);
        const ssize_t read = pread(file, batch.data(), bytes, static_cast<off_t>(symbols->sh_offset + at));
        if (read < static_cast<ssize_t>(sizeof(Elf64_Sym)))
            break;
        // Counts whole symbols only: if 100 bytes arrive, four symbols of 24 bytes are used and
        // the next read starts 96 further on, at the one that was cut.
        at += static_cast<std::uint64_t>(read) / sizeof(Elf64_Sym) * sizeof(Elf64_Sym);
        for (std::size_t i = 0; i < static_cast<std::size_t>(read) / sizeof(Elf64_Sym); ++i) {
            const Elf64_Sym& symbol = batch[i];
            if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_size == 0)
                continue;
            // A function at 0x1000 of size 0x20 holds offsets 0x1000 to 0x101f. Where several
            // symbols cover an offset, the last one read wins.
            for (const std::uintptr_t offset : offsets)
                if (offset >= symbol.st_value && offset - symbol.st_value < symbol.st_size)
                    found[offset] = symbol.st_name;
        }
    }
    for (const auto& [offset, name] : found) {
        // Zeroed, and its last byte is never read into, so the text always ends; a longer name is
        // cut at 1023 characters.
        std::array<char, 1024> text{};
        if (name < strings->sh_size && pread(file, text.data(), text.size() - 1, strings->sh_offset + name) > 0)
            names[offset] = text.data();
    }
    close(file);
    return names;
}

}  // namespace

std::string NativeStackTrace() {
    std::array<void*, 32> frames{};
    const int count = backtrace(frames.data(), frames.size());
    Dl_info program{};
    // Gives the load address of the module that holds this function, from which offsets are
    // measured.
    dladdr(reinterpret_cast<void*>(&NativeStackTrace), &program);
    std::vector<Dl_info> symbols(count);
    std::vector<std::uintptr_t> inProgram;
    // Frame 0 is this function itself and is left out.
    for (int i = 1; i < count; ++i)
        if (dladdr(frames[i], &symbols[i]) && !symbols[i].dli_sname && symbols[i].dli_fbase == program.dli_fbase)
            inProgram.push_back(reinterpret_cast<std::uintptr_t>(frames[i]) -
                                reinterpret_cast<std::uintptr_t>(program.dli_fbase));
    const std::map<std::uintptr_t, std::string> names =
        inProgram.empty() ? std::map<std::uintptr_t, std::string>() : NamesInProgram(inProgram);

    std::string trace;
    for (int i = 1; i < count; ++i) {
        const char* name = symbols[i].dli_sname;
        if (!name && symbols[i].dli_fbase == program.dli_fbase) {
            const auto found = names.find(reinterpret_cast<std::uintptr_t>(frames[i]) -
                                          reinterpret_cast<std::uintptr_t>(program.dli_fbase));
            name = found == names.end() ? nullptr : found->second.c_str();
        }
        // Frames that neither source can name are dropped from the trace.
        if (!name)
            continue;
        // Null for a name that is not mangled, such as a C function's, which is then printed as it
        // is.
        char* readable = abi::__cxa_demangle(name, nullptr, nullptr, nullptr);
        trace += fmt::format("  at {:.160}\n", readable ? readable : name);
        std::free(readable);
    }
    return trace;
}

void Log(LogLevel level, std::string_view message, const Object* context) {
    Submit({level, std::string(message), {}, context ? context->Label() : ""});
}

void LogException(const std::exception& error, const Object* context) {
    // Without a trace of its own the entry goes on with an empty one, which Submit fills with the
    // stack at the point of logging.
    const auto* own = dynamic_cast<const Error*>(&error);
    Submit({LogLevel::Exception, error.what(), own ? own->trace : "", context ? context->Label() : ""});
}

void Logger::Write(const LogEntry& entry) {
    if (printing)
        Print(entry);
    // Listeners run inside this call, so what one logs on the main thread comes back here while
    // the flag is set.
    if (std::exchange(_notifying, true))
        return;
    onEntry(entry);
    _notifying = false;
}

}  // namespace engine
