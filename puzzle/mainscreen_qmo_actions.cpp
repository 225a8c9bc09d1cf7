// The puzzle screen's sharing actions. They are wired to their buttons now and do their work
// in later versions; tapping them changes nothing yet.
#include "mainscreen_qmo.h"

#include "AllLevelsAlert.h"

void mainscreen_qmo::fbPushed() {}
void mainscreen_qmo::fbing() {}
void mainscreen_qmo::promptUserWithAccountName() {}
void mainscreen_qmo::twitterPushed() {}
void mainscreen_qmo::tweee() {}

void mainscreen_qmo::gameover() { showAllLevelsAlert(); }
