#pragma once
#include "app/AppDelegate.h"
#include "home/ViewController.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace launchtest {

// Registers, once per test program, the resets of the progress store and of the stand-ins
// the launch uses, so that every world starts with none of them.
void registerResets();

// A world with the resets registered.
struct GameWorld {
    explicit GameWorld(testsupport::WorldOptions options = {});
    testsupport::TestWorld world;
};

// Launches the game's own delegate in `world`.
std::shared_ptr<AppDelegate> launchGame(testsupport::TestWorld& world);

// The home screen of a launched game.
ViewController& homeScreen(const AppDelegate& app);
// Class names of the navigation stack, bottom first.
std::vector<std::string> screens(const AppDelegate& app);

// A temporary folder, removed with its contents at the end of the scope.
class ScratchDir : public testsupport::TempDir {
public:
    ScratchDir() : TempDir("torvanta-launch") {}
};

// Options for a world on `dataDir` (which outlives it).
testsupport::WorldOptions onDataDir(const std::filesystem::path& dataDir);

// A resource folder that mirrors the shipped one (links to its files), with some files
// replaced by other text or, for nullopt, left out. Made the main bundle by install().
class ResourceMirror {
public:
    explicit ResourceMirror(const std::map<std::string, std::optional<std::string>>& replaced);
    ~ResourceMirror();
    void install() const;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace launchtest
