#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace engine {

SharedLibrary::SharedLibrary(const char* fileName) : _fileName(fileName), _handle(dlopen(fileName, RTLD_NOW)) {
    if (!_handle)
        throw Error("{} cannot be opened: {}", fileName, dlerror());
}

void* SharedLibrary::FindSymbol(const char* name) const {
    if (void* symbol = dlsym(_handle, name))
        return symbol;
    throw Error("{} has no {}", _fileName, name);
}

}  // namespace engine
