#pragma once

namespace engine {

/// A system library opened when it is first needed rather than at the start, which would otherwise wait for it and
/// for all that it needs in turn. It stays open until the process ends, since it may have started threads of its own.
class SharedLibrary {
public:
    /// By its file name, as the loader finds it. Throws when it cannot be opened.
    explicit SharedLibrary(const char* fileName);

    /// Declared with `decltype` of the library's own declaration: `Find<decltype(curl_free)>("curl_free")`. Throws
    /// when the library has no such function.
    template <class Function>
    Function* Find(const char* name) const {
        return reinterpret_cast<Function*>(FindSymbol(name));
    }

private:
    void* FindSymbol(const char* name) const;

    const char* _fileName;
    void* _handle;
};

}  // namespace engine

/// Declares the member `name` of a table of a library's functions, holding `prefix##name` as found in the table's
/// member `library`. Its type is that of the library's own declaration, so every call is checked.
// NOLINTBEGIN(bugprone-macro-parentheses): it names a member
#define LIBRARY_FUNCTION(prefix, name) \
    decltype(&::prefix##name) name = library.Find<decltype(::prefix##name)>(#prefix #name)
// NOLINTEND(bugprone-macro-parentheses)
