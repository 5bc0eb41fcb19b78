#include "platform/desktop/desktop.h"

#include "platform/desktop/simulated_desktop.h"

namespace desktop {

namespace {

Desktop*& Current() {
    static SimulatedDesktop empty_desktop;
    static Desktop* current = &empty_desktop;
    return current;
}

}  // namespace

Desktop& Installed() {
    return *Current();
}

void Install(Desktop& desktop) {
    Current() = &desktop;
}

ScopedDesktop::ScopedDesktop(Desktop& desktop) : previous_(Current()) {
    Current() = &desktop;
}

ScopedDesktop::~ScopedDesktop() {
    Current() = previous_;
}

}  // namespace desktop
