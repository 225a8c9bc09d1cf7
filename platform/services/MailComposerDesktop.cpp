/*
 * Connects the composer to the player's own mail program. Whether mail can be sent comes from a
 * setting or, by default, from running xdg-mime in a child process and reading its answer through
 * a pipe within a time limit. Sending turns the draft into a mailto URL and gives that to the
 * application's URL opener. An installed handler takes precedence over the desktop one, which
 * stays available as the fallback.
 */
#include "platform/services/MailComposer.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace platform {

namespace {

// The desktop's mail program is asked for only this long.
constexpr int kQueryTimeoutMs = 3000;

// The default handler of mailto: links, as xdg-mime reports it (run directly, no shell); empty
// when there is none or it cannot be asked.
std::string desktopMailtoHandler() {
    int out[2];
    // Both ends close on exec, so the child does not inherit stray copies. The adddup2 action
    // below gives it the write end as standard output, and that duplicate stays open across exec.
    if (::pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawnp takes an array of non-const char pointers, so the words live in local strings
    // that outlast the call.
    std::string program = "xdg-mime", verb = "query", kind = "default", scheme = "x-scheme-handler/mailto";
    char* argv[] = {program.data(), verb.data(), kind.data(), scheme.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "xdg-mime", &actions, nullptr, argv, environ);
    // The parent gives up its write end right after spawning. While it held one, read would never
    // report the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return "";
    }
    std::string answer;
    // One deadline covers the whole exchange: each round waits only for what is left of it, so
    // output arriving in small pieces cannot stretch the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[512];
        // A result of 0 is the end of the output, and a negative one is an error. Both end the
        // loop, and the exit status then decides whether the answer counts.
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) answer.append(buffer, static_cast<std::size_t>(n));
        else ended = true;
    }
    ::close(out[0]);
    // The child has to be killed before waitpid, which would otherwise block for as long as it
    // keeps running. waitpid is reached on both paths, so no zombie is left.
    if (!ended) {
        log("mail: xdg-mime did not answer; taking it that there is no mail program");
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
    return answer;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Works byte by byte, so UTF-8 text becomes one escape for each byte: a space gives %20 and "é"
// gives %C3%A9. The bytes are unsigned so that the shift by 4 yields a digit index from 0 to 15.
// Characters in `keep` pass through as they are.
std::string percentEncoded(const std::string& text, const std::string& keep = "") {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (isUnreserved(c) || keep.find(static_cast<char>(c)) != std::string::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xf];
        }
    }
    return out;
}

// The player's own mail program, through the desktop's opener. The `mailHandler` setting
// decides whether there is one: "desktop" (the default) asks the desktop, "always" and
// "never" answer without asking.
class DesktopMailHandler final : public MailHandler {
public:
    bool canSendMail() override {
        const std::string mode = Settings::shared().string("mailHandler", "desktop");
        if (mode == "always") return true;
        if (mode == "never") return false;
        if (mode != "desktop") log("mail: unknown mailHandler setting \"" + mode + "\"; asking the desktop");
        return !desktopMailtoHandler().empty();
    }

    MailComposeResult send(const MailDraft& draft, std::string& error) override {
        // Sent means that the opener accepted the URL; whether the player then sends the mail is
        // not known here.
        if (Application::shared().openURL(mailtoURL(draft))) return MailComposeResult::Sent;
        error = "the mail program could not be started";
        log("mail: " + error);
        return MailComposeResult::Failed;
    }
};

std::shared_ptr<MailHandler>& installedHandler() {
    static std::shared_ptr<MailHandler> handler;
    return handler;
}

} // namespace

MailHandler& MailHandler::shared() {
    static DesktopMailHandler desktop;
    if (const auto& handler = installedHandler()) return *handler;
    return desktop;
}

void MailHandler::setShared(std::shared_ptr<MailHandler> handler) { installedHandler() = std::move(handler); }

std::string mailAddressOf(const std::string& recipient) {
    // The last brackets are used, so a '<' inside the display name does no harm. Without a pair in
    // the right order the text is trimmed instead, and blank text gives an empty string.
    const auto open = recipient.rfind('<');
    const auto close = recipient.rfind('>');
    if (open != std::string::npos && close != std::string::npos && close > open)
        return recipient.substr(open + 1, close - open - 1);
    const auto first = recipient.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return recipient.substr(first, recipient.find_last_not_of(" \t") - first + 1);
}

std::string mailtoURL(const MailDraft& draft) {
    std::string url = "mailto:";
    for (std::size_t i = 0; i < draft.toRecipients.size(); ++i) {
        if (i > 0) url += ',';
        // '@' is kept readable, while a comma inside an address becomes %2C and so cannot be taken
        // for the separator between recipients.
        url += percentEncoded(mailAddressOf(draft.toRecipients[i]), "@");
    }
    if (!draft.subject.empty()) url += "?subject=" + percentEncoded(draft.subject);
    return url;
}

} // namespace platform
