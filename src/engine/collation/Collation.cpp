#include "engine/collation/Collation.h"

#include <algorithm>

#include <unicode/ucol.h>

#include "engine/core/Log.h"

namespace engine {

void SortAlphabetically(std::span<std::string> texts) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUCollatorPointer root(ucol_open("", &status));
    if (U_FAILURE(status))
        throw Error("Cannot sort texts: {}", u_errorName(status));
    std::ranges::stable_sort(texts, [&](const std::string& a, const std::string& b) {
        return ucol_strcollUTF8(root.getAlias(), a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), &status) == UCOL_LESS;
    });
}

}  // namespace engine
