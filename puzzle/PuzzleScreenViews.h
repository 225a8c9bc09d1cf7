#pragma once
#include "platform/ui/Controls.h"

#include <memory>
#include <string>

// Small makers for the views the puzzle screens create in code. The identifier is the member
// name that holds the view, so that scripts and tests can find it.
namespace puzzleviews {

std::shared_ptr<platform::Button> makeButton(const std::string& identifier);
std::shared_ptr<platform::ImageView> makeImageView(const std::string& identifier, platform::Rect frame,
                                                   const std::string& imageName);
// The face of a letter key: the game language's own image first (Russian faces differ for
// symbols shared with German), else the common one.
std::shared_ptr<platform::Image> keyImage(const std::string& title, const std::string& languageCode);

// Edits the frame of a view that may be missing (an outlet the interface file does not have).
template <class Edit>
void adjustFrame(const std::shared_ptr<platform::View>& view, Edit edit) {
    if (!view) return;
    platform::Rect frame = view->frame();
    edit(frame);
    view->setFrame(frame);
}

} // namespace puzzleviews
