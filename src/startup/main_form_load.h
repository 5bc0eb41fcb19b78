#pragma once
// The load of the main form, run once at its first use (the last step of start-up's
// housekeeping): the compact strip and its layout record, the place at the screen's right edge,
// the two settings passes around the opening of the session and the list loading, the internal
// settings form, the caption, the compressed layout, the saved position and the tabs that stay
// hidden outside developer mode. Also the loads of the splash and internal settings forms.
#include <string>

#include "platform/forms.h"

namespace startup {

struct MainFormState {
    bool FormLoaded = false;
    std::string BuildText;  // major.minor.revision
};

MainFormState& mainFormState();
void ResetMainFormState();

// Installs the forms' load handlers (main, splash, internal settings form).
void InstallFormLoads();

void MainFormLoad(platform::Form& form);
void SplashFormLoad(platform::Form& form);
void InternalFormLoad(platform::Form& form);

// The strip's geometry as the load sets the compact size, into MainWindowLayout; then the window
// at the screen's right edge (at 16000 in developer mode), which CompactLeft records.
void TakeStripLayout(platform::Form& f);
void PlaceAtRightEdge(platform::Form& f);

// The strip compressed (chkCompressedWindow set) or as the load took it.
bool DoCompressCheck();

}  // namespace startup
