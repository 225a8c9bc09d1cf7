/*
 * Logs each URL, records it in call order and always reports success.
 */
#include "LoggingUrlOpener.h"

#include "platform/foundation/Log.h"

namespace platform {

bool LoggingUrlOpener::open(const std::string& url) {
    log("open URL: " + url);
    opened_.push_back(url);
    return true;
}

} // namespace platform
