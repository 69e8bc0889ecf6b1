#pragma once

// Only for the sources of this folder.

#define CURL_DISABLE_TYPECHECK  // its checks are macros of the functions' names, which the members below share
#include <curl/curl.h>

#include "engine/core/SharedLibrary.h"

namespace engine {

/// The functions of libcurl that the web requests call. The library is opened with the first request, so that a game
/// that goes online later does not wait for it, and for all that it loads, at the start.
struct Curl {
    SharedLibrary library{"libcurl.so.4"};
    LIBRARY_FUNCTION(curl_, global_init);
    LIBRARY_FUNCTION(curl_, easy_init);
    LIBRARY_FUNCTION(curl_, easy_cleanup);
    LIBRARY_FUNCTION(curl_, easy_setopt);
    LIBRARY_FUNCTION(curl_, easy_getinfo);
    LIBRARY_FUNCTION(curl_, easy_strerror);
    LIBRARY_FUNCTION(curl_, multi_init);
    LIBRARY_FUNCTION(curl_, multi_cleanup);
    LIBRARY_FUNCTION(curl_, multi_add_handle);
    LIBRARY_FUNCTION(curl_, multi_remove_handle);
    LIBRARY_FUNCTION(curl_, multi_perform);
    LIBRARY_FUNCTION(curl_, multi_poll);
    LIBRARY_FUNCTION(curl_, multi_wakeup);
    LIBRARY_FUNCTION(curl_, multi_info_read);
    LIBRARY_FUNCTION(curl_, slist_append);
    LIBRARY_FUNCTION(curl_, slist_free_all);
    LIBRARY_FUNCTION(curl_, url);
    LIBRARY_FUNCTION(curl_, url_cleanup);
    LIBRARY_FUNCTION(curl_, url_set);
    LIBRARY_FUNCTION(curl_, url_get);
    LIBRARY_FUNCTION(curl_, free);
};

/// Opens the library, and sets it up, when first called.
const Curl& TheCurl();

}  // namespace engine
