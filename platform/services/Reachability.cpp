/*
 * Answers whether the machine has a network by reading Linux's routing tables under /proc and the
 * list of interfaces, without sending anything. A status query takes the override first, then the
 * setting, and only then the test for its target. A positive answer is reported as
 * ReachableViaWiFi whatever the kind of link. The override is the one piece of state kept here,
 * and every Reachability object shares it.
 */
#include "Reachability.h"

#include "platform/foundation/Settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform {
namespace {

std::optional<bool>& overrideSlot() {
    static std::optional<bool> value;
    return value;
}

constexpr unsigned kRouteUp = 0x1; // RTF_UP

bool ipv4DefaultRoute() {
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line); // column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway;
        unsigned flags = 0;
        // The flags column is hexadecimal, so "0003" reads as 3 and has the up bit set. A line
        // with too few fields is skipped.
        if (!(fields >> iface >> destination >> gateway >> std::hex >> flags)) continue;
        if (iface != "lo" && destination == "00000000" && (flags & kRouteUp)) return true;
    }
    return false;
}

bool ipv6DefaultRoute() {
    std::ifstream in("/proc/net/ipv6_route");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >>
              flags >> iface))
            continue;
        // The table writes the address as 32 hex digits without colons, so ::/0 is 32 zeros with
        // prefix "00".
        const bool isDefault = destination == std::string(32, '0') && prefix == "00";
        const bool up = (std::strtoul(flags.c_str(), nullptr, 16) & kRouteUp) != 0;
        // A next hop of 32 zeros means no gateway, and such a route does not count.
        if (isDefault && up && iface != "lo" && nextHop != std::string(32, '0')) return true;
    }
    return false;
}

} // namespace

bool hasDefaultRoute() { return ipv4DefaultRoute() || ipv6DefaultRoute(); }

bool hasLocalNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    // Stopping at the first match matters: the body assigns `found`, so a later interface would
    // overwrite a true.
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        const bool usable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        // ifa_addr is null for an interface without an address, so it is tested before its family
        // is read.
        const bool addressed = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        found = usable && addressed;
    }
    freeifaddrs(list);
    return found;
}

NetworkStatus Reachability::currentReachabilityStatus() const {
    // This is a copy, so a value taken from the setting is not stored as an override. Any setting
    // text other than the two below leaves it empty and the real test runs.
    std::optional<bool> fixed = overrideSlot();
    if (!fixed) {
        const std::string setting = Settings::shared().string("reachability", "auto");
        if (setting == "reachable") fixed = true;
        if (setting == "unreachable") fixed = false;
    }
    const bool reachable = fixed ? *fixed : (target_ == Target::Internet ? hasDefaultRoute() : hasLocalNetwork());
    return reachable ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
}

void Reachability::setOverride(std::optional<bool> reachable) { overrideSlot() = reachable; }

} // namespace platform
