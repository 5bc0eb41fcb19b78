#include "services/folders.h"

namespace services {

Folders& folders() {
    static Folders record;
    return record;
}

void ResetFolders() { folders() = Folders{}; }

}  // namespace services
