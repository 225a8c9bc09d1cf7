/*
 * Runs argument lists through platform::parseCommandLine in two tables. An accepted row is
 * compared field by field with the options it should give; a refused row must give no options and
 * an error text containing the row's words. Plain tests at the end pin the screen rectangle of the
 * device kinds and the choice of a localization from the preferred languages.
 */
#include "platform/host/Environment.h"
#include "platform/host/Host.h"

#include <gtest/gtest.h>

namespace {

using platform::DeviceKind;
using platform::LaunchOptions;
using Args = std::vector<std::string>;

// The arguments hold no program name: the first row's empty list stands for a start without
// arguments and gives the default options.
struct Accepted {
    Args args;
    LaunchOptions expected;
};

class AcceptedCommandLine : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedCommandLine, GivesTheOptions) {
    std::string error;
    const auto options = platform::parseCommandLine(GetParam().args, error);
    // Stops the test here on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(options) << error;
    const LaunchOptions& want = GetParam().expected;
    EXPECT_EQ(options->dataDir, want.dataDir);
    EXPECT_EQ(options->device, want.device);
    EXPECT_EQ(options->languages, want.languages);
    EXPECT_EQ(options->headless, want.headless);
    EXPECT_EQ(options->script, want.script);
    EXPECT_EQ(options->url, want.url);
    EXPECT_EQ(options->help, want.help);
}

// Starts from default options, so a row states only what its arguments change and expects the
// other fields to keep their defaults.
LaunchOptions with(std::function<void(LaunchOptions&)> change) {
    LaunchOptions o;
    change(o);
    return o;
}

// The row for "--device tall" expects plain defaults, which fixes Tall as the default device.
// "pt_BR:en" is split at the colon and its underscore becomes a hyphen, giving pt-BR then en.
// After "--" a leading dash no longer marks an option, so "-odd-url" is taken as the URL.
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedCommandLine,
    ::testing::Values(
        Accepted{{}, {}},
        Accepted{{"--data-dir", "/tmp/d", "--device", "tablet", "--lang", "fr", "--headless", "--script", "s.txt",
                  "fb123://authorize"},
                 with([](LaunchOptions& o) {
                     o.dataDir = "/tmp/d", o.device = DeviceKind::Tablet, o.languages = {"fr"}, o.headless = true;
                     o.script = "s.txt", o.url = "fb123://authorize";
                 })},
        Accepted{{"--device=phone", "--script=-"}, with([](LaunchOptions& o) { o.device = DeviceKind::Phone, o.script = "-"; })},
        Accepted{{"--device", "tall"}, {}},
        Accepted{{"--lang", "pt_BR:en"}, with([](LaunchOptions& o) { o.languages = {"pt-BR", "en"}; })},
        Accepted{{"--script", "-", "--headless"}, with([](LaunchOptions& o) { o.script = "-", o.headless = true; })},
        Accepted{{"--", "-odd-url"}, with([](LaunchOptions& o) { o.url = "-odd-url"; })},
        Accepted{{"--help"}, with([](LaunchOptions& o) { o.help = true; })}));

// The text is searched for inside the error, so a row may quote just the part that matters.
struct Refused {
    Args args;
    std::string errorMentions;
};

class RefusedCommandLine : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLine, NamesTheFault) {
    std::string error;
    EXPECT_FALSE(platform::parseCommandLine(GetParam().args, error));
    EXPECT_NE(error.find(GetParam().errorMentions), std::string::npos) << error;
}

// A missing value and an empty one have different messages: "--device" at the end "needs a value",
// while "--script=" "needs a non-empty value".
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCommandLine,
    ::testing::Values(Refused{{"--fullscreen"}, "unknown option '--fullscreen'"},
                      Refused{{"-x"}, "unknown option '-x'"},
                      Refused{{"--device", "watch"}, "unknown device 'watch'"},
                      Refused{{"--device"}, "--device needs a value"},
                      Refused{{"--data-dir", ""}, "--data-dir needs a non-empty value"},
                      Refused{{"--script="}, "--script needs a non-empty value"},
                      Refused{{"--lang", "1x"}, "'1x' is not a language code"},
                      Refused{{"--lang", "fr;rm -rf"}, "is not a language code"},
                      Refused{{"--lang", "fr", "--lang", "de"}, "--lang was given more than once"},
                      Refused{{"a://one", "b://two"}, "only one URL"},
                      Refused{{"-"}, "'-' is only valid after --script"},
                      Refused{{"--headless=yes"}, "--headless takes no value"}));

TEST(PointBounds, EachDeviceHasItsScreen) {
    EXPECT_EQ(platform::pointBounds(DeviceKind::Phone), (platform::Rect{0, 0, 320, 480}));
    EXPECT_EQ(platform::pointBounds(DeviceKind::Tall), (platform::Rect{0, 0, 320, 568}));
    EXPECT_EQ(platform::pointBounds(DeviceKind::Tablet), (platform::Rect{0, 0, 768, 1024}));
}

TEST(Localization, FirstPreferredLanguagePrimaryCodeAmongTheBundles) {
    const std::vector<std::string> bundle = {"de", "fr", "ru"};
    // The region is cut off before the search: fr-CA is looked up as fr.
    EXPECT_EQ(platform::localizationFor({"fr-CA", "de"}, bundle), "fr");
    EXPECT_EQ(platform::localizationFor({"ru"}, bundle), "ru");
    // Only the first preferred language counts; English has no table of its own.
    EXPECT_EQ(platform::localizationFor({"en", "fr"}, bundle), "");
    EXPECT_EQ(platform::localizationFor({}, bundle), "");
}

} // namespace
