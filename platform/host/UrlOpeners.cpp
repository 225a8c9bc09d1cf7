/*
 * Decides which addresses may go to the desktop and gives two ways to open one. The desktop opener
 * asks desktopCanOpen first and then starts xdg-open, while the logging one accepts any address
 * and keeps it in order of arrival.
 */
#include "UrlOpeners.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

bool desktopCanOpen(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "mailto") return colon + 1 < url.size();
    return (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
}

bool DesktopUrlOpener::open(const std::string& url) {
    if (!desktopCanOpen(url)) {
        log("open URL refused (no desktop handler for it): " + url);
        return false;
    }
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Success means only that the program was started; what it then does with the address is not
    // reported back.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        log("open URL failed: xdg-open could not be started");
        return false;
    }
    // The opener returns quickly; reap it off the main thread so that it leaves no zombie.
    std::thread([pid] { int status = 0; waitpid(pid, &status, 0); }).detach();
    return true;
}

bool LoggingUrlOpener::open(const std::string& url) {
    log("open URL: " + url);
    opened_.push_back(url);
    return true;
}

} // namespace platform
