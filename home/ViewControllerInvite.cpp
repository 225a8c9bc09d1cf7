#include "home/ViewController.h"

// The friend invite and its offer prompt start from here; they come with the social network.
void ViewController::test(platform::View*) {}

void ViewController::alertView_clickedButtonAtIndex(platform::AlertView&, int) {}
