#include "engine/collation/Collation.h"

#include <algorithm>
#include <memory>

#include <unicode/ucol.h>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

// ICU puts its version into the names of its functions, by macros that these expand.
#define ICU_NAME(function) ICU_TEXT(function)
#define ICU_TEXT(name) #name

namespace engine {
namespace {

/// The collators of ICU's library of languages, which is opened by the first sort, since few runs ever sort.
struct Collators {
    SharedLibrary library{"libicui18n.so." U_ICU_VERSION_SHORT};
    decltype(&::ucol_open) open = library.Find<decltype(::ucol_open)>(ICU_NAME(ucol_open));
    decltype(&::ucol_close) close = library.Find<decltype(::ucol_close)>(ICU_NAME(ucol_close));
    decltype(&::ucol_strcollUTF8) compare = library.Find<decltype(::ucol_strcollUTF8)>(ICU_NAME(ucol_strcollUTF8));
};

const Collators& TheCollators() {
    static const Collators collators;
    return collators;
}

}  // namespace

void SortAlphabetically(std::span<std::string> texts) {
    const Collators& icu = TheCollators();
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCollator, void (*)(UCollator*)> root(icu.open("", &status), icu.close);
    if (U_FAILURE(status))
        throw Error("Cannot sort texts: {}", u_errorName(status));
    std::ranges::stable_sort(texts, [&](const std::string& a, const std::string& b) {
        return icu.compare(root.get(), a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                           &status) == UCOL_LESS;
    });
}

}  // namespace engine
