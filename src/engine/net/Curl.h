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
// NOLINTNEXTLINE(bugprone-macro-parentheses): it names a member
#define CURL_FUNCTION(name) decltype(&::curl_##name) name = library.Find<decltype(::curl_##name)>("curl_" #name)
    CURL_FUNCTION(global_init);
    CURL_FUNCTION(easy_init);
    CURL_FUNCTION(easy_cleanup);
    CURL_FUNCTION(easy_setopt);
    CURL_FUNCTION(easy_getinfo);
    CURL_FUNCTION(easy_strerror);
    CURL_FUNCTION(multi_init);
    CURL_FUNCTION(multi_cleanup);
    CURL_FUNCTION(multi_add_handle);
    CURL_FUNCTION(multi_remove_handle);
    CURL_FUNCTION(multi_perform);
    CURL_FUNCTION(multi_poll);
    CURL_FUNCTION(multi_wakeup);
    CURL_FUNCTION(multi_info_read);
    CURL_FUNCTION(slist_append);
    CURL_FUNCTION(slist_free_all);
    CURL_FUNCTION(url);
    CURL_FUNCTION(url_cleanup);
    CURL_FUNCTION(url_set);
    CURL_FUNCTION(url_get);
    CURL_FUNCTION(free);
#undef CURL_FUNCTION
};

/// Opens the library, and sets it up, when first called.
const Curl& TheCurl();

}  // namespace engine
