/*
 * Gives each test its own world by replacing global state around it. SetUp drops the shared store,
 * installs new standard preferences and makes an empty folder whose name joins the process id and
 * the test name, so parallel runs do not share files. A test then calls installLists, which fills
 * that folder and points the main bundle at it, before it reads a list. TearDown drops the store
 * again and deletes the folder.
 */
#include "ProgressFixture.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Preferences.h"

#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

void ProgressFixture::SetUp() {
    DataManager::resetSharedInstanceForTesting();
    platform::Preferences::setStandard(std::make_shared<platform::Preferences>());
    resources_ = fs::temp_directory_path() /
                 ("progress-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(resources_);
    fs::create_directories(resources_ / "lists");
}

void ProgressFixture::TearDown() {
    DataManager::resetSharedInstanceForTesting();
    fs::remove_all(resources_);
}

std::string ProgressFixture::listText(std::string_view resource, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) text += ',';
        text.append(resource).append("-").append(std::to_string(i));
    }
    return text;
}

DataManager::List ProgressFixture::listEntries(std::string_view resource, int count) {
    return DataManager::parseQuestionList(listText(resource, count));
}

void ProgressFixture::installLists(const std::map<std::string, std::optional<std::string>>& replaced) {
    for (const auto& source : kQuestionListSources) {
        const std::string name(source.resource);
        std::optional<std::string> text = listText(name);
        // A replacement of nullopt empties `text`, so the file is skipped below.
        if (auto it = replaced.find(name); it != replaced.end()) text = it->second;
        if (!text) continue;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the bundle is set.
        std::ofstream(resources_ / "lists" / (name + ".txt"), std::ios::binary) << *text;
    }
    platform::Bundle::setMain(std::make_shared<platform::Bundle>(resources_));
}
