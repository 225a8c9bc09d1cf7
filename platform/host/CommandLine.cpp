/*
 * Turns the argument list into LaunchOptions, or into one message about the first problem found.
 * Arguments are read left to right: the URL and the plain flags are taken at once, while options
 * with a value share the steps that split off the value and refuse a repeated option or an empty
 * value. Only then is the value checked by the rule of its own option. The usage text and the
 * screen size in points for each device kind are kept here too.
 */
#include "Host.h"

#include "platform/foundation/Locale.h"

#include <cctype>

namespace platform {

std::string usageText() {
    return "usage: torvanta [--data-dir DIR] [--device phone|tall|tablet] [--lang CODE] [--headless]\n"
           "                [--script FILE|-] [URL]\n";
}

Rect pointBounds(DeviceKind device) {
    switch (device) {
    case DeviceKind::Phone: return {0, 0, 320, 480};
    case DeviceKind::Tall: return {0, 0, 320, 568};
    case DeviceKind::Tablet: return {0, 0, 768, 1024};
    }
    // Reached only by a value outside the enumerators, which gets the size of Tall, the default
    // device.
    return {0, 0, 320, 568};
}

namespace {

std::optional<DeviceKind> deviceNamed(const std::string& name) {
    if (name == "phone") return DeviceKind::Phone;
    if (name == "tall") return DeviceKind::Tall;
    if (name == "tablet") return DeviceKind::Tablet;
    return std::nullopt;
}

// A language list as --lang takes it: codes like "fr", "pt-BR" or "pt_BR", separated by ':' or ','.
bool plausibleLanguageList(const std::string& text) {
    bool atStart = true; // at the start of a code
    int letters = 0;     // letters of the primary code so far
    bool inPrimary = true;
    for (char c : text) {
        // std::isalpha and std::isdigit are undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        const auto u = static_cast<unsigned char>(c);
        if (c == ':' || c == ',') {
            // A separator must follow a finished code, so ":fr", "fr::en" and "f:en" are refused.
            if (atStart || letters < 2) return false;
            atStart = true, letters = 0, inPrimary = true;
        } else if (c == '-' || c == '_') {
            if (atStart || letters < 2) return false;
            // From here to the next separator letters are no longer counted, and digits, '.' and
            // '@' are allowed, so "es-419" and "de_DE.UTF-8" pass.
            inPrimary = false;
        } else if (std::isalpha(u)) {
            // The primary code has at most three letters: "fren" fails at its fourth.
            if (inPrimary && ++letters > 3) return false;
            atStart = false;
        } else if ((std::isdigit(u) || c == '.' || c == '@') && !inPrimary) {
            atStart = false;
        } else {
            return false;
        }
    }
    // Refuses an empty text, a trailing separator as in "fr:" and a last code of one letter.
    return !atStart && letters >= 2;
}

} // namespace

std::optional<LaunchOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions options;
    bool haveDataDir = false, haveDevice = false, haveLang = false, haveScript = false;
    bool optionsEnded = false;

    // Lets each check below end the parse with a single return; `error` is not touched when
    // parsing succeeds.
    auto fail = [&error](std::string message) -> std::optional<LaunchOptions> {
        error = std::move(message);
        return std::nullopt;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // After "--" an argument that begins with a dash is taken as the URL too.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (arg.empty()) return fail("an empty argument is not a URL");
            if (arg == "-") return fail("'-' is only valid after --script");
            if (options.url) return fail("only one URL may be given (got '" + *options.url + "' and '" + arg + "')");
            options.url = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad argument after --help is still an error.
            options.help = true;
            continue;
        }
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }

        // Options with a value: "--name VALUE" or "--name=VALUE".
        std::string name = arg, value;
        bool inlineValue = false;
        // Splits at the first '=', so "--data-dir=a=b" gives the value "a=b".
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        // The plain forms were handled above, so either name arriving here carries a value.
        if (inlineValue && (name == "--headless" || name == "--help")) return fail(name + " takes no value");
        bool* seen = nullptr;
        if (name == "--data-dir") seen = &haveDataDir;
        else if (name == "--device") seen = &haveDevice;
        else if (name == "--lang") seen = &haveLang;
        else if (name == "--script") seen = &haveScript;
        else return fail("unknown option '" + name + "'");

        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            // Steps over the value so the loop does not read it again. It is taken even when it
            // begins with a dash, which is what makes "--script -" work.
            value = args[++i];
        }
        if (*seen) return fail(name + " was given more than once");
        *seen = true;
        if (value.empty()) return fail(name + " needs a non-empty value");

        if (name == "--data-dir") {
            options.dataDir = value;
        } else if (name == "--device") {
            const auto device = deviceNamed(value);
            if (!device) return fail("unknown device '" + value + "' (use phone, tall or tablet)");
            options.device = *device;
        } else if (name == "--lang") {
            if (!plausibleLanguageList(value))
                return fail("'" + value + "' is not a language code (use a code like fr or pt-BR)");
            options.languages = parseLanguageList(value);
            // An empty list must not get through: in LaunchOptions it means that the languages
            // come from the environment.
            if (options.languages.empty())
                return fail("'" + value + "' is not a language code (use a code like fr or pt-BR)");
        } else {
            options.script = value;
        }
    }
    return options;
}

} // namespace platform
