// The menu placeholder: a place for a title menu.
#pragma once

extern int ExitMenu;     // menu quit flag, -1/0; set to -1 by GetInput on Esc, cleared by ChooseMenu

int ChooseMenu(void);    // Clear ExitMenu and return 0
