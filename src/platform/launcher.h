#pragma once
// Starting another program: an address or a folder opened with the desktop's opener, and any
// program started with its arguments. Arguments are always a list handed to the program as they
// are, never a command line for a shell, so a folder or an address with blanks, quotes or shell
// characters in it reaches the program whole.
#include <string>
#include <vector>

namespace platform {

// The desktop's opener for addresses and folders on this machine.
inline constexpr const char* kDesktopOpener = "xdg-open";

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts program (arguments[0], looked up in the PATH) with the rest of the list as its
    // arguments, without waiting for it. Returns the process id, or 0 when it could not start.
    virtual long Start(const std::vector<std::string>& arguments) = 0;
};

// Used until a window system installs its launcher: there is no desktop to open anything on.
class NoLauncher final : public Launcher {
public:
    long Start(const std::vector<std::string>&) override { return 0; }
};

// A launcher for tests: records every argument list and answers with the process id it is given.
class RecordingLauncher final : public Launcher {
public:
    long Start(const std::vector<std::string>& arguments) override {
        started.push_back(arguments);
        return answer;
    }
    std::vector<std::vector<std::string>> started;
    long answer = 4242;
};

// The address or folder opened with the desktop's opener; the result as Launcher::Start's.
long OpenWithDesktop(const std::string& address_or_folder);

}  // namespace platform
