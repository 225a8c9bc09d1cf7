#include "Host.h"

#include "Automation.h"
#include "Environment.h"
#include "ScriptRunner.h"
#include "WindowLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <iostream>

#include <malloc.h>

namespace platform {

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

const char* const kFlagsHelp =
    "  --data-dir DIR   where progress is kept (default: $XDG_DATA_HOME/torvanta or ~/.local/share/torvanta)\n"
    "  --device KIND    phone (320x480), tall (320x568, the default) or tablet (768x1024)\n"
    "  --lang CODE      preferred languages, e.g. fr or pt-BR:en (default: from the environment)\n"
    "  --headless       no window; time passes only by the script's wait\n"
    "  --script FILE    runs script commands from FILE, or from standard input with -\n"
    "  URL              handed to the game as an opened URL after launch\n";

// What the player is told about a damaged progress file, from the preferences as loaded.
std::string damagedProgressMessage(const Preferences& prefs) {
    const std::string kept = " The damaged file is kept in " + prefs.file().parent_path().string() + ".";
    return prefs.values().empty() ? "No good copy was found, so the game starts afresh." + kept
                                  : "Your progress was restored from the last good copy." + kept;
}

void showDamagedProgressAlert(const std::string& message) {
    auto alert = std::make_shared<AlertView>(localizedString("Saved progress could not be read"), message, nullptr,
                                             localizedString("OK"));
    RunLoop::main().performTurn([&alert] { alert->show(); });
}

// Runs the script, or the window until it is closed; returns the exit status.
int drive(const LaunchOptions& options, Backend& backend) {
    WindowLoop windowLoop(backend);
    if (!options.script) {
        if (!options.headless) windowLoop.run();
        return 0;
    }
    Automation automation({
        .waitRealTime = [&windowLoop](Millis ms) { return windowLoop.runFor(ms); },
        .capture = [&backend]() -> std::optional<PixelBuffer> {
            const Window* window = Window::key();
            if (!window) return std::nullopt;
            return backend.capture(*window, RunLoop::main().now());
        },
    });
    ScriptRunner runner(automation);
    if (*options.script == "-") return runner.runStream(std::cin, std::cout);
    return runner.runFile(*options.script, std::cout, std::cerr);
}

// Makes the data directory and takes it for this process; nothing (and a message on stderr)
// when it cannot be made or another instance holds it.
std::unique_ptr<InstanceLock> takeDataDirectory(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "torvanta: cannot create the data directory " << dataDir.string() << ": " << ec.message() << "\n";
        return nullptr;
    }
    std::string error;
    auto lock = InstanceLock::acquire(dataDir, error);
    if (!lock) {
        std::cerr << "torvanta: "
                  << (error.empty() ? "another Torvanta is already running on the data directory " + dataDir.string()
                                    : error)
                  << "\n";
    }
    return lock;
}

int runWorld(const LaunchOptions& options, const std::function<std::shared_ptr<ApplicationDelegate>()>& makeDelegate,
             const BackendFactory& makeBackend) {
    const std::filesystem::path dataDir = options.dataDir.empty() ? DataDirectory::defaultPath() : options.dataDir;
    const auto lock = takeDataDirectory(dataDir);
    if (!lock) return kFailureStatus;
    DataDirectory::setCurrent(dataDir);

    Bundle::setMain(std::make_shared<Bundle>(Bundle::defaultResourceRoot()));
    const auto settings = installSettings(dataDir);
    const auto prefs = installPreferences(dataDir / "preferences.json");
    std::string damaged;
    if (!prefs->loadError().empty()) {
        log("preferences: " + prefs->loadError());
        damaged = damagedProgressMessage(*prefs);
    }
    applyLanguages(options.languages.empty() ? languagesFromEnvironment() : options.languages);
    applyDevice(options.device);
    RunLoop& loop = RunLoop::main();
    if (options.headless) loop.setClock(std::make_shared<ManualClock>());
    else loop.setClock(std::make_shared<SystemClock>());
    installStandIns(*settings, dataDir, options.headless ? UrlOpening::LogOnly : UrlOpening::Desktop);

    std::unique_ptr<Backend> backend = makeBackend(options.headless);
    std::string error;
    if (!backend || !backend->open(options, error)) {
        std::cerr << "torvanta: cannot open the window: " << (error.empty() ? "no backend" : error) << "\n";
        return kFailureStatus;
    }

    Application& app = Application::shared();
    app.setDelegate(makeDelegate());
    app.launch();
    loop.runDue();
    if (!damaged.empty()) showDamagedProgressAlert(damaged);
    if (options.url) {
        app.handOpenURL(*options.url);
        loop.runDue();
    }

    const int status = drive(options, *backend);

    app.terminate();
    loop.runDue();
    Preferences::standard().synchronize();
    // Animations still running hold their screens; let them all go before the process ends.
    loop.reset();
    Application::reset();
    return status;
}

} // namespace

void tuneAllocator() {
#ifdef __GLIBC__
    // Images are decoded on background threads. With an allocation arena per thread, glibc
    // keeps what each thread freed apart and the process grows by megabytes; one arena does.
    mallopt(M_ARENA_MAX, 1);
    // A level's pictures (half a megabyte each, decoded anew every level) come from the heap
    // and go back to it, where glibc would map and unmap them: the page faults of fresh
    // mappings cost more than decoding them.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

int runApplication(int argc, char** argv, std::function<std::shared_ptr<ApplicationDelegate>()> makeDelegate,
                   BackendFactory makeBackend) {
    tuneAllocator();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    const auto options = parseCommandLine(args, error);
    if (!options) {
        std::cerr << "torvanta: " << error << "\n" << usageText();
        return kUsageStatus;
    }
    if (options->help) {
        std::cout << usageText() << "\n" << kFlagsHelp;
        return 0;
    }
    try {
        return runWorld(*options, makeDelegate, makeBackend);
    } catch (const std::exception& e) {
        // Whatever a finished turn changed was saved at its end; save what is left and stop.
        std::cerr << "torvanta: " << e.what() << "\n";
        Preferences::standard().synchronize();
        return kFailureStatus;
    }
}

} // namespace platform
