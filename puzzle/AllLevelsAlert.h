#pragma once

// Tells the player that every level is played: "Congratulations!" with one "OK" button.
void showAllLevelsAlert();
