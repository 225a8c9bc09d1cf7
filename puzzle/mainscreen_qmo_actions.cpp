// The puzzle screen's navigation, hint and sharing actions. They are wired to their buttons
// now and do their work in later versions; tapping them changes nothing yet.
#include "mainscreen_qmo.h"

#include "AllLevelsAlert.h"

void mainscreen_qmo::homebuttonpushed() {}
void mainscreen_qmo::homePushed(platform::View*) {}
void mainscreen_qmo::InappPushed(platform::View*) {}
void mainscreen_qmo::buttonPushed(platform::Button&) {}
// A tap on an answer slot does nothing: letters are taken back by tapping the letter itself.
void mainscreen_qmo::answerPushed(platform::Button&) {}

void mainscreen_qmo::revealletterPushed() {}
void mainscreen_qmo::removesomeletterPushed() {}
void mainscreen_qmo::takehint(platform::View*) {}
void mainscreen_qmo::takehintPushed(platform::View*) {}
void mainscreen_qmo::cancel1(platform::View*) {}
void mainscreen_qmo::alertView_clickedButtonAtIndex(platform::AlertView&, int) {}

void mainscreen_qmo::reloadhint() {}
std::string mainscreen_qmo::revealhint(int, const std::string& word) { return word; }

void mainscreen_qmo::fbPushed() {}
void mainscreen_qmo::fbing() {}
void mainscreen_qmo::promptUserWithAccountName() {}
void mainscreen_qmo::twitterPushed() {}
void mainscreen_qmo::tweee() {}

void mainscreen_qmo::gameover() { showAllLevelsAlert(); }
