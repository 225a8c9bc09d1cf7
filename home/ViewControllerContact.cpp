#include "home/ViewController.h"

// The feedback mail opens from here; it comes with the mail composer.
void ViewController::presentMailCoposerForContactUs() {}
