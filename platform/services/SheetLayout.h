#pragma once
#include "platform/ui/Controls.h"

#include <memory>
#include <string>

namespace platform {

// A label for the system's own sheets: text over a clear background, placed at `frame`.
inline std::shared_ptr<Label> makeSheetLabel(Rect frame, std::string text, Font font, Color color,
                                             TextAlignment alignment = TextAlignment::Left) {
    auto label = std::make_shared<Label>();
    label->setFrame(frame);
    label->setBackgroundColor(Color::clear());
    label->setText(std::move(text));
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

} // namespace platform
