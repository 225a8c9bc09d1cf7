/*
 * Makes identified controls for the puzzle screens and finds the picture for a letter key. The
 * makers leave adding the view to a parent, and framing a button, to the caller.
 */
#include "PuzzleScreenViews.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Image.h"

#include <filesystem>

namespace puzzleviews {

std::shared_ptr<platform::Button> makeButton(const std::string& identifier) {
    auto button = std::make_shared<platform::Button>();
    button->setIdentifier(identifier);
    return button;
}

std::shared_ptr<platform::ImageView> makeImageView(const std::string& identifier, platform::Rect frame,
                                                   const std::string& imageName) {
    auto imageView = std::make_shared<platform::ImageView>(platform::Image::named(imageName));
    imageView->setIdentifier(identifier);
    imageView->setFrame(frame);
    return imageView;
}

std::shared_ptr<platform::Image> keyImage(const std::string& title, const std::string& languageCode) {
    const std::string file = title + ".png";
    // With an error code argument the file check returns false for a missing folder or file
    // instead of throwing, and the common image is used.
    std::error_code ignored;
    const auto localized = platform::Bundle::main().root() / (languageCode + ".lproj") / file;
    if (std::filesystem::is_regular_file(localized, ignored)) return platform::Image::fromFile(localized);
    return platform::Image::named(file);
}

} // namespace puzzleviews
