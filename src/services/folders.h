#pragma once
// The folders, file names and platform details the whole program shares. Start-up fills the
// record once; until then every text is empty and every flag false. Folder values end with the
// path separator once set.
#include <string>

namespace services {

struct Folders {
    std::string ProdPath;           // the working folder: trace, error log, settings, Items.iif
    std::string SharedMakerFolder;  // the maker's folder in the shared documents folder
    std::string SharedProdPath;
    std::string ProgramFolder;  // the install folder
    std::string InstallFolderCopy;
    std::string ProgramProductFolder;
    std::string RegisteredOwner;
    std::string RegisteredOrganization;
    std::string WindowsDir;  // no trailing separator
    std::string WinProductName;
    std::string WinCurrentVersion;
    bool IsVistaOrLater = false;
    std::string DefaultBase;  // the maker's folder under the programs folder
    std::string IniFileName;  // the settings file's name without folder
    std::string INIFFN;       // the settings file's full path
    bool FolderCreated = false;  // the working folder was created during this start
};

Folders& folders();
void ResetFolders();

}  // namespace services
