#pragma once
// The file system as the program sees it: Windows paths with drive letters and backslashes,
// names compared without regard to case, failures raised as RunTimeError with the classic file
// numbers the program's messages embed. The real side maps every drive letter to a folder under
// the data prefix, as Wine does (C: is <prefix>/drive_c), and shows the program's own folder as
// ProgramFolderPath; the memory side holds everything in the process and lets a test inject a
// failure before any operation.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace fileerr {
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t FileAlreadyExists = 58;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t PermissionDenied = 70;  // the file is held by another process, or denied
inline constexpr int32_t PathFileAccess = 75;    // e.g. a folder that exists already
inline constexpr int32_t PathNotFound = 76;
}  // namespace fileerr

// Where the program sees itself installed; the real side shows the executable's folder there.
inline constexpr const char* ProgramFolderPath = "C:\\Program Files\\Zelqor\\Corvantix";

enum class OpenMode { Output, Append };

class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual void Write(std::string_view text) = 0;
    // Flushes the file's data to the disk, so a later rename never exposes a short file.
    virtual void Sync() = 0;
    virtual void Close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool FileExists(std::string_view path) = 0;
    virtual bool FolderExists(std::string_view path) = 0;
    virtual int64_t FileSize(std::string_view path) = 0;
    virtual std::string ReadAll(std::string_view path) = 0;
    // Output creates or empties the file; Append creates it or writes after its end.
    virtual std::unique_ptr<OutputFile> Open(std::string_view path, OpenMode mode) = 0;
    virtual void Delete(std::string_view path) = 0;
    // Fails with 58 when a file of the new name exists (unlike a POSIX rename).
    virtual void Move(std::string_view from, std::string_view to) = 0;
    // Puts `from` in the place of `to` in one step: at every moment one of the two is at `to`.
    virtual void Replace(std::string_view from, std::string_view to) = 0;
    // One folder level: 75 when it exists, 76 when its parent is missing.
    virtual void CreateFolder(std::string_view path) = 0;
    // The names of the files (not folders) directly in a folder, in name order.
    virtual std::vector<std::string> FileNames(std::string_view folder) = 0;
    // Copies one file, replacing a file of the target's name.
    virtual void CopyFile(std::string_view from, std::string_view to) = 0;
    // The running program file's full Windows path.
    virtual std::string ProgramFile() = 0;
};

// Whether a file name matches a Windows file pattern ("*" any run, "?" one character, case
// ignored; "*.*" and every pattern ending in ".*" also match names without a dot).
bool MatchesFilePattern(std::string_view name, std::string_view pattern);
// The folder part of a path with its trailing "\" (empty when the path has none) and the rest.
std::string FolderOf(std::string_view path);
std::string NameOf(std::string_view path);
// Deletes every file matching the pattern of the path's last part; 53 when none matches.
void DeleteMatching(FileSystem& fs, std::string_view path_pattern);
// Copies every file matching the pattern into the target folder, overwriting, no sub-folders;
// stops at the first failure. 53 when no file matches, 76 when the target folder is missing.
void CopyMatching(FileSystem& fs, std::string_view path_pattern, std::string_view target_folder);

// A path made absolute (relative paths start in the program's folder, "\x" on drive C:), with
// "/" read as "\", "." and ".." resolved and no trailing "\": "C:\Users\kim". The drive letter is
// upper case; the names keep their case.
std::string AbsolutePath(std::string_view path);

// The data prefix: CORVANTIX_PREFIX, else ${XDG_DATA_HOME:-$HOME/.local/share}/corvantix.
std::string DataPrefix();

class RealFileSystem final : public FileSystem {
public:
    // `program_folder`: the host folder shown as ProgramFolderPath; `program_name` the program
    // file's name in it.
    RealFileSystem(std::string prefix, std::string program_folder, std::string program_name);
    // The prefix of DataPrefix and the running executable.
    static RealFileSystem ForThisProcess();

    bool FileExists(std::string_view path) override;
    bool FolderExists(std::string_view path) override;
    int64_t FileSize(std::string_view path) override;
    std::string ReadAll(std::string_view path) override;
    std::unique_ptr<OutputFile> Open(std::string_view path, OpenMode mode) override;
    void Delete(std::string_view path) override;
    void Move(std::string_view from, std::string_view to) override;
    void Replace(std::string_view from, std::string_view to) override;
    void CreateFolder(std::string_view path) override;
    std::vector<std::string> FileNames(std::string_view folder) override;
    void CopyFile(std::string_view from, std::string_view to) override;
    std::string ProgramFile() override;

    // This machine's path of a Windows path; existing names are found without regard to case.
    std::string HostPath(std::string_view path) const;

private:
    std::string prefix_;
    std::string program_folder_;
    std::string program_name_;
};

class MemoryFileSystem final : public FileSystem {
public:
    enum class Op { Exists, Size, Read, Open, Write, Sync, Close, Delete, Move, Replace, CreateFolder, List, Copy };
    // Starts with drive C: and the program's folder holding the program file `program_name`.
    explicit MemoryFileSystem(std::string program_folder = ProgramFolderPath,
                              std::string program_name = "Corvantix.exe");

    bool FileExists(std::string_view path) override;
    bool FolderExists(std::string_view path) override;
    int64_t FileSize(std::string_view path) override;
    std::string ReadAll(std::string_view path) override;
    std::unique_ptr<OutputFile> Open(std::string_view path, OpenMode mode) override;
    void Delete(std::string_view path) override;
    void Move(std::string_view from, std::string_view to) override;
    void Replace(std::string_view from, std::string_view to) override;
    void CreateFolder(std::string_view path) override;
    std::vector<std::string> FileNames(std::string_view folder) override;
    void CopyFile(std::string_view from, std::string_view to) override;
    std::string ProgramFile() override;

    // Test set-up: the running program file (created with its folders), folders with their
    // parents, files with their folders; a drive exists once something is on it.
    void PlaceProgram(std::string_view program_file);
    void AddFolder(std::string_view path);
    void AddFile(std::string_view path, std::string content);
    // A held file: every operation on it fails with 70 until it is released.
    void Hold(std::string_view path, bool held = true);
    // Called before every operation with the path it works on; a test throws from it to make
    // that operation fail (RunTimeError) or the program end there (ProgramEnded).
    std::function<void(Op, const std::string& path)> before;
    // Every file and folder (folders end in "\"), by display path, for whole-state comparisons.
    std::map<std::string, std::string> Snapshot() const;

private:
    struct Node {
        std::string path;  // as created
        bool folder = false;
        std::string content;
        bool held = false;
    };
    friend class MemoryOutputFile;
    Node* Find(std::string_view path);
    Node& FileNode(Op op, std::string_view path);
    void Check(Op op, const std::string& path);
    std::map<std::string, Node> nodes_;  // by upper-case absolute path
    std::string program_file_;
};

}  // namespace platform
