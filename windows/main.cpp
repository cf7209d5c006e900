// Quellmark for Windows: start-up (see start.h).
#include "windows/start.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    return quellmark::windows::runGame(show);
}
