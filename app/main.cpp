/*
 * Hands platform::runApplication a factory for the AppDelegate and the SDL backend maker.
 */
#include "app/AppDelegate.h"
#include "platform/host/Host.h"
#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
    return platform::runApplication(argc, argv, [] { return std::make_shared<AppDelegate>(); }, platform::makeSdlBackend);
}
