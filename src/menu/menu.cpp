/*
 * Drops any quit request left in the flag, then returns without waiting.
 */
#include "menu/menu.h"

int ExitMenu = 0;

int ChooseMenu(void)
{
   ExitMenu = 0;
   return 0;
}
