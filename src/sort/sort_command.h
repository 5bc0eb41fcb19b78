#pragma once
// The Sort command, from the click on Sort to the finished run: the first phase reads the open
// sales form, refreshes the customer and runs the transaction run; the last phase puts the focus
// back on the redisplayed form's customer field. Owns SortCommand, the command's state between
// and during runs.
#include <string>

namespace sort {

struct SortCommand {
    std::string TrnsNo;          // the number of this run as read from the screen
    bool StopRequested = false;  // set by Expand/Collapse, Save Settings and Stop
    bool RunInProgress = false;
    bool EndRequested = false;  // the program is to end once the run has ended
};

SortCommand& sortCommand();
void ResetSortCommand();

// The click handler of the Sort button (also run by a double-click on the status line).
void cmdGo_Click();
bool PreProcess();
bool ProcessTheScreen();

// The main window's End and close: during a run they take effect when the run has ended, so the
// transaction is never left half rewritten; otherwise the program ends now.
void RequestProgramEnd();

// The status line's text at rest: the legal notice of the program's version information.
const std::string& RestingText();

}  // namespace sort
