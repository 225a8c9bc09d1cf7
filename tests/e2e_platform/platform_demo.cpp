// The demo application on the real host and SDL backend, driven by the end-to-end tests.
#include "DemoApp.h"
#include "platform/host/Host.h"
#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
    return platform::runApplication(argc, argv, [] { return std::make_shared<demo::DemoDelegate>(); },
                                    platform::makeSdlBackend);
}
