#include "NullBackend.h"

#include "NullCanvas.h"

namespace platform {

void NullBackend::present(const Window& window, Millis now) {
    NullCanvas canvas;
    window.drawWindow(canvas, now);
    ++frames_;
}

std::unique_ptr<Backend> makeNullBackend(bool) { return std::make_unique<NullBackend>(); }

} // namespace platform
