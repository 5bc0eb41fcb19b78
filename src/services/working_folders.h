#pragma once
// The Windows details and working folders of start-up. DoEnviron reads Windows' product name and
// version from the registry and the folders from the environment; CommonHouseKeeper decides
// developer mode, creates the maker's folder and the working folder ProdPath in the shared
// documents folder and, on the first run, fills it with the install folder's files; GetINIFFN
// settles the settings file. Every path is a Windows path (see platform/files.h).
#include <string>

namespace services {

// The folder names under the shared documents and program folders.
inline constexpr const char* MakerFolderName = "Zelqor";
// A program folder whose path holds "\" + DeveloperFolderName + "\CODE\" runs in developer mode.
inline constexpr const char* DeveloperFolderName = "DEV";
// The file beside the program that marks a dedicated install folder; the first run copies only
// from such a folder, never from a build tree or a shared folder of programs.
inline constexpr const char* InstallMarkerFile = "corvantix.install";

// Appends "\" to a path that is not empty and does not end with one, in the caller's variable.
std::string AddBackSlash(std::string& Path);
// Windows Vista or later by its product name and version number text.
bool IsVistaOrLater(const std::string& ProductName, const std::string& CurrentVersion);
// The folder of the running program file, without a trailing "\" but at a drive root.
std::string ProgramPath();

// True when every step ran; false after an error, already reported.
bool DoEnviron();
void CommonHouseKeeper();
// Mode "CM" only; the result is always empty.
std::string GetINIFFN(const std::string& Mode, bool& FolderCreated);

}  // namespace services
