#pragma once
// The program on this machine: the simulated package with its window over the company file
// (the bundled one unless CORVANTIX_COMPANY names another), the strip, and Qt's event loop.
namespace app {

// Returns the process's exit status; without a display to show windows on it says so in one
// line and returns 2.
int RunOnThisMachine(int argc, char** argv);

}  // namespace app
