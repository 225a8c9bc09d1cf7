#pragma once
#include "ViewController.h"

#include <memory>
#include <string>

namespace platform {

// Interface files are JSON, `resources/interfaces/<name>.json` for phones and
// `<name>~ipad.json` for tablets (the phone file serves when there is no tablet one):
//
//   { "view": { "class": "View", "frame": [0, 0, 320, 460], "background": "#203040",
//               "subviews": [ ...controls... ] } }
//
// Each control: "class" (View, ImageView, Button, Label, ActivityIndicator), "frame"
// [x, y, w, h], and optionally "tag", "outlet" (member name; also its identifier), "id"
// (identifier of a control with no outlet), "action" (sent on touch-up-inside to the screen),
// "hidden", "alpha", "interaction", "background" (#rrggbb[aa]), "subviews"; an ImageView:
// "image"; a Button: "image", "backgroundImage", "title", "titleColor", "fontSize", "bold",
// "glow"; a Label: "text", "textColor", "fontSize", "bold", "align" (left|center|right),
// "lines", "minFontSize".
//
// Texts and titles are shown in the player's language: each is looked up in the localization
// table with the English text as key.
//
// Builds the tree, connects outlets and actions to `owner`. Throws std::runtime_error naming
// the file and the fault for a missing or malformed file, an unknown class or outlet.
std::shared_ptr<View> loadInterface(const std::string& name, ViewController& owner);
// Builds a tree from parsed text (the fuzz target and the tests use it).
std::shared_ptr<View> buildInterface(const std::string& text, ViewController& owner, const std::string& fileName);

} // namespace platform
