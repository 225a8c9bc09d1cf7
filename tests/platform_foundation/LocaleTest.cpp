/*
 * Checks how a colon-separated locale list becomes language tags, and how the preferred languages
 * are picked from environment variables or from a list the host sets. The environment cases share
 * a fixture that remembers four variables, overwrites them for each case and restores them at the
 * end. Both the environment and the host's list belong to the whole process, so whatever a test
 * leaves behind would change the tests after it.
 */
#include "platform/foundation/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

namespace platform {
namespace {

using Languages = std::vector<std::string>;

TEST(Locale, ParsesLanguageLists) {
    const std::vector<std::pair<std::string, Languages>> cases = {
        {"fr_FR.UTF-8:de", {"fr-FR", "de"}},
        {"pt_BR", {"pt-BR"}},
        {"ru_RU.KOI8-R@cyrillic", {"ru-RU"}},
        {"C", {}},
        {"C.UTF-8:POSIX", {}},
        {"::es::", {"es"}},
        {"", {}},
        {"en_GB:C:it", {"en-GB", "it"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseLanguageList(text), expected) << text;
}

// Sets the locale variables for one case and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (const char* name : kNames)
            if (const char* v = std::getenv(name)) saved[name] = v;
    }
    void TearDown() override {
        for (const char* name : kNames) {
            if (auto it = saved.find(name); it != saved.end()) ::setenv(name, it->second.c_str(), 1);
            else ::unsetenv(name);
        }
        // Undoes the host list set at the end of the test, which would otherwise outrank the
        // environment in later tests.
        setPreferredLanguages({});
    }
    void set(const std::vector<std::optional<std::string>>& values) {
        // Values pair up with kNames by position, so a case must supply four; nullopt unsets the
        // variable.
        for (std::size_t i = 0; i < 4; ++i) {
            if (values[i]) ::setenv(kNames[i], values[i]->c_str(), 1);
            else ::unsetenv(kNames[i]);
        }
    }
    std::map<std::string, std::string> saved;
};

TEST_F(LocaleEnvironment, FirstVariableNamingALanguageWins) {
    using V = std::optional<std::string>;
    // The columns are LANGUAGE, LC_ALL, LC_MESSAGES and LANG. In the fourth row "C" names no
    // language and the next two are unset, so LANG decides and gives it-IT.
    const std::vector<std::pair<std::vector<V>, Languages>> cases = {
        {{"pt_BR:en", "de_DE.UTF-8", V{}, "fr_FR"}, {"pt-BR", "en"}},
        {{"", "C", "de_DE.UTF-8", "fr_FR"}, {"de-DE"}},
        {{V{}, V{}, V{}, "ru_RU.UTF-8"}, {"ru-RU"}},
        {{"C", V{}, V{}, "it_IT"}, {"it-IT"}},
        {{V{}, "POSIX", V{}, V{}}, {"en"}},
        {{V{}, V{}, V{}, V{}}, {"en"}},
    };
    for (const auto& [values, expected] : cases) {
        set(values);
        EXPECT_EQ(languagesFromEnvironment(), expected);
        EXPECT_EQ(preferredLanguages(), expected);
    }
    // The host's --lang list wins over the environment.
    setPreferredLanguages({"es"});
    EXPECT_EQ(preferredLanguages(), Languages{"es"});
}

} // namespace
} // namespace platform
