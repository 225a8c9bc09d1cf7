#pragma once
#include <optional>

namespace platform {

// Network reachability: is there a usable route. The "reachability" setting ("auto", the
// default, "reachable" or "unreachable") and a test override take the place of the real test.
enum class NetworkStatus : int { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

class Reachability {
public:
    enum class Target { Internet, LocalWiFi };

    // The internet connection: a default route through an interface that is up.
    static Reachability reachabilityForInternetConnection() { return Reachability(Target::Internet); }
    // The local network: an interface other than loopback that is up with an address.
    static Reachability reachabilityForLocalWiFi() { return Reachability(Target::LocalWiFi); }

    // Looked up fresh on every call.
    NetworkStatus currentReachabilityStatus() const;

    // Tests: a fixed answer for both targets; nothing goes back to the setting and the real test.
    static void setOverride(std::optional<bool> reachable);

private:
    explicit Reachability(Target target) : target_(target) {}
    Target target_;
};

// The real tests, apart so that they can be run on their own.
bool hasDefaultRoute();
bool hasLocalNetwork();

} // namespace platform
