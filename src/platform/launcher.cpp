#include "platform/launcher.h"

#include "platform/seams.h"

namespace platform {

long OpenWithDesktop(const std::string& address_or_folder) {
    return launcher().Start({kDesktopOpener, address_or_folder});
}

}  // namespace platform
