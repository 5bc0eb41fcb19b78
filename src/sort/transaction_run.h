#pragma once
// The run for one transaction: exactly one kind of sales form must be open; it is closed with
// Alt+A until the package has saved it; the transaction is fetched by its number, checked to be
// the one on the screen, and handed to the sort engine, which reorders and rewrites its lines.
#include <string>

namespace sort {

// The most Alt+A presses the run makes to close the form, each after CloseWaitMs.
inline constexpr int MaxClosePresses = 61;
inline constexpr int CloseWaitMs = 300;

// True when the sort engine was reached, whatever it returned; False on every early end.
bool DoBackGround(const std::string& pRefNo, const std::string& pCust);

}  // namespace sort
