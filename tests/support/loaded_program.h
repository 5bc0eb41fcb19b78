#pragma once
// A program at rest after start-up: the working folder WorkFolder (empty, in the memory file
// system), debug level 8, the main form loaded with its design values, every module's record at
// its start.
#include <string>
#include <vector>

#include "platform/forms.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/trace.h"
#include "test_environment.h"

namespace testsupport {

class LoadedProgramTest : public ProgramTest {
protected:
    LoadedProgramTest() {
        files.AddFolder(WorkFolder);
        services::folders().ProdPath = WorkFolder;
        services::errorState().DebugLevel = "8";
        platform::frmMain().Load();
    }

};

}  // namespace testsupport
