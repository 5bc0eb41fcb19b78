#pragma once
// The program's entry: the program-wide values, the splash form, the folders and the settings
// file (CommonHouseKeeper), the caches sized and seeded (HouseKeeper, whose last step is the main
// form's first use and so runs its whole load), "Main " traced and the main form shown. After
// Main returns the program lives in the main form's event loop.
#include <string>

namespace startup {

struct StartUp {
    std::string TablesFolder;
};

StartUp& startUp();
void ResetStartUp();

void Main();
void HouseKeeper();

}  // namespace startup
