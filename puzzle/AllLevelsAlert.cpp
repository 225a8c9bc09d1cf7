/*
 * Builds an alert from localised strings that congratulates the player on finishing the levels,
 * passes OK as the last title, and shows it straight away.
 */
#include "AllLevelsAlert.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/AlertView.h"

void showAllLevelsAlert() {
    using platform::localizedString;
    auto alert = std::make_shared<platform::AlertView>(
        localizedString("Congratulations!"),
        localizedString("You have completed all 300 Levels and hopefully you have enjoyed the game. We will add "
                        "more puzzles soon.Please stay tuned."),
        nullptr, localizedString("OK"));
    alert->show();
}
