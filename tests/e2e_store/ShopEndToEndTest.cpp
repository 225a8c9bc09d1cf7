// Drives the coin shop in its own program, headless on the real host and SDL backend.
#include "tests/support/DumpQuery.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test gets its own temporary folder, and each run() starts the host as a new process on the
// same data folder inside it. Preferences left by one run are therefore what the next one starts
// with, and preferences() reads them once the program has ended.
class ShopEndToEnd : public ::testing::Test {
protected:
    ShopEndToEnd() {
        // The desktop running the tests may have no network; the shop must still open the store.
        temp.write("data/settings.json", R"({"reachability": "reachable"})");
    }

    // Runs the script; every command must answer; returns the JSON of each `dump -`.
    std::vector<json> run(const std::string& script, const std::string& device = "tall") {
        // The unnamed stream is closed at the end of this statement, so the whole script is on
        // disk before the program starts.
        std::ofstream(dir / "script.txt") << script;
        const auto result = testsupport::runProgram(
            SHOP_HOST, {"--headless", "--device", device, "--lang", "en", "--data-dir", (dir / "data").string(),
                        "--script", (dir / "script.txt").string()});
        EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
        return testsupport::dumpsOf(result);
    }
    json preferences() const { return json::parse(std::ifstream(dir / "data" / "preferences.json")); }

    // A missing view becomes JSON null, so a comparison with its text fails as an ordinary
    // expectation instead of following a null pointer.
    static json find(const json& tree, const std::string& id) {
        const json* found = testsupport::findId(tree, id);
        return found ? *found : json(nullptr);
    }
    static std::vector<std::string> alertTitles(const json& state) {
        std::vector<std::string> titles;
        for (const auto& alert : state["alerts"]) titles.push_back(alert["title"]);
        return titles;
    }

    // Must stay declared before dir, which is initialised from its path.
    testsupport::TempDir temp{"torvanta-shop"};
    fs::path dir = temp.path();
};

// Ends with a dump while the store sheet is still open. Each test appends its answer to the sheet
// and a second dump, so dumps[0] is before the decision and dumps[1] after it.
constexpr const char* kOpenAndPick = "tap openShop\nwait 500\ntap Button350Coins\nwait 100\ndump -\n";

TEST_F(ShopEndToEnd, BuyingThe350PackThroughTheStoreSheetRaisesTheBalanceTo550) {
    // The second dump comes before "alert 0", because that command closes the alert whose title is
    // checked. The player starts with 200 coins, so the pack must give 200 + 350 = 550, both on
    // the label and in the saved preferences.
    const auto dumps = run(std::string(kOpenAndPick) + "tap storeBuyButton\nwait 1000\ndump -\nalert 0\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["screens"].back(), "inappclasses");
    EXPECT_EQ(dumps[0]["views"]["class"], "StoreSheet") << "the store asks the player first";
    EXPECT_FALSE(find(dumps[0]["views"], "storePrice")["text"].get<std::string>().empty());

    const json& after = dumps[1];
    EXPECT_EQ(after["screens"].back(), "CoinScreen");
    EXPECT_EQ(alertTitles(after), std::vector<std::string>{"Purchase Successful"});
    EXPECT_EQ(find(after["views"], "coinsLabel")["text"], "550");
    EXPECT_EQ(preferences()["totalcoins"], 550);
}

TEST_F(ShopEndToEnd, ACancelledPurchaseChangesNothing) {
    const auto dumps = run(std::string(kOpenAndPick) + "tap storeCancelButton\nwait 1000\ndump -\nalert 0\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(alertTitles(dumps[1]), std::vector<std::string>{"Purchase UnSuccessful"});
    EXPECT_EQ(find(dumps[1]["views"], "coinsLabel")["text"], "200");
    EXPECT_EQ(preferences()["totalcoins"], 200);
}

TEST_F(ShopEndToEnd, TheShopIsDrawnOnEveryDevice) {
    // The device is part of the file name, so a picture from an earlier pass cannot satisfy the
    // check for a later one.
    for (const std::string device : {"phone", "tall", "tablet"}) {
        SCOPED_TRACE(device);
        const fs::path shot = dir / ("shop-" + device + ".png");
        run("tap openShop\nwait 1000\nscreenshot " + shot.string() + "\n", device);
        ASSERT_TRUE(fs::exists(shot));
        EXPECT_GT(fs::file_size(shot), 10'000u) << "a drawn shop, not an empty window";
        if (const char* keep = ::getenv("TORVANTA_SHOTS")) fs::copy_file(shot, fs::path(keep) / shot.filename(),
                                                                      fs::copy_options::overwrite_existing);
    }
}

} // namespace
