/*
 * Opens and initializes libcurl once, even when several threads ask together.
 */
#include "engine/net/Curl.h"

namespace engine {

const Curl& TheCurl() {
    static const Curl curl = [] {
        Curl opened;
        opened.global_init(CURL_GLOBAL_DEFAULT);
        return opened;
    }();
    return curl;
}

}  // namespace engine
