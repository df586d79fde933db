// The report menu over the version screen, and the program's endless loop.
#pragma once

// Draws the version screen with the menu box and the menu text.
void menu_show();
// Asks "Selection: " until the answer starts with 1 to 3; returns that choice.
int menu_choice();
// One pass of the loop: the screen, the choice, and the chosen report's dialog.
void menu_pass();
// Runs passes for ever; the program ends only through the ending path.
[[noreturn]] void menu_loop();
