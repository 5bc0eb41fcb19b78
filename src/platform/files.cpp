#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/runtime_error.h"
#include "platform/text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Raise(int32_t number, std::string_view path) {
    static const std::map<int32_t, std::string> descriptions = {
        {fileerr::FileNotFound, "File not found"},
        {fileerr::FileAlreadyExists, "File already exists"},
        {fileerr::DiskFull, "Disk full"},
        {fileerr::PermissionDenied, "Permission denied"},
        {fileerr::PathFileAccess, "Path/File access error"},
        {fileerr::PathNotFound, "Path not found"},
    };
    throw RunTimeError(number, descriptions.at(number) + ": " + std::string(path));
}

struct SplitPath {
    char drive = 'C';
    std::vector<std::string> parts;
};

SplitPath Split(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '/') c = '\\';
    SplitPath out;
    std::string rest;
    const bool has_drive = p.size() >= 2 && p[1] == ':' &&
                           ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
    if (has_drive) {
        out.drive = Upper(p.substr(0, 1))[0];
        rest = p.substr(2);
    } else if (!p.empty() && p[0] == '\\') {
        rest = p;
    } else {
        rest = std::string(ProgramFolderPath).substr(2) + "\\" + p;
    }
    std::stringstream in(rest);
    for (std::string part; std::getline(in, part, '\\');) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!out.parts.empty()) out.parts.pop_back();
            continue;
        }
        out.parts.push_back(part);
    }
    return out;
}

std::string Join(const SplitPath& s, size_t count) {
    std::string out = std::string(1, s.drive) + ":";
    for (size_t i = 0; i < count && i < s.parts.size(); ++i) out += "\\" + s.parts[i];
    return out;
}

std::string Key(std::string_view path) { return Upper(AbsolutePath(path)); }

std::string ParentKey(const std::string& key) {
    const size_t cut = key.rfind('\\');
    return cut == std::string::npos ? "" : key.substr(0, cut);
}

// Windows wildcard matching of "*" and "?" without regard to case.
bool WildMatch(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0, star = std::string_view::npos, star_name = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_name = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// --- the real side --------------------------------------------------------------------------

int32_t NumberOfErrno(int e, bool parent_exists) {
    switch (e) {
        case ENOENT:
            return parent_exists ? fileerr::FileNotFound : fileerr::PathNotFound;
        case ENOTDIR:
            return fileerr::PathNotFound;
        case EACCES:
        case EPERM:
        case EBUSY:
        case ETXTBSY:
        case EROFS:
            return fileerr::PermissionDenied;
        case ENOSPC:
        case EDQUOT:
            return fileerr::DiskFull;
        case EEXIST:
            return fileerr::FileAlreadyExists;
        default:
            return fileerr::PathFileAccess;
    }
}

[[noreturn]] void RaiseErrno(int e, const std::string& host, std::string_view path) {
    std::error_code ec;
    const bool parent_exists = fs::is_directory(fs::path(host).parent_path(), ec);
    Raise(NumberOfErrno(e, parent_exists), path);
}

void SyncFolder(const std::string& host_file) {
    const int fd = ::open(fs::path(host_file).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

class RealOutputFile final : public OutputFile {
public:
    RealOutputFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~RealOutputFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    void Write(std::string_view text) override {
        while (!text.empty()) {
            const ssize_t n = ::write(fd_, text.data(), text.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                Raise(errno == ENOSPC || errno == EDQUOT ? fileerr::DiskFull : fileerr::PathFileAccess,
                      path_);
            }
            text.remove_prefix(static_cast<size_t>(n));
        }
    }
    void Sync() override {
        if (::fsync(fd_) != 0) Raise(errno == ENOSPC ? fileerr::DiskFull : fileerr::PathFileAccess, path_);
    }
    void Close() override {
        if (fd_ < 0) return;
        const int result = ::close(fd_);
        fd_ = -1;
        if (result != 0) Raise(errno == ENOSPC ? fileerr::DiskFull : fileerr::PathFileAccess, path_);
    }

private:
    int fd_;
    std::string path_;
};

}  // namespace

std::string AbsolutePath(std::string_view path) {
    const SplitPath s = Split(path);
    return Join(s, s.parts.size());
}

std::string FolderOf(std::string_view path) {
    const size_t cut = path.rfind('\\');
    return cut == std::string_view::npos ? "" : std::string(path.substr(0, cut + 1));
}

std::string NameOf(std::string_view path) {
    const size_t cut = path.rfind('\\');
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool MatchesFilePattern(std::string_view name, std::string_view pattern) {
    const std::string n = Upper(name), p = Upper(pattern);
    if (WildMatch(n, p)) return true;
    return p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 &&
           n.find('.') == std::string::npos && WildMatch(n + ".", p);
}

void DeleteMatching(FileSystem& files, std::string_view path_pattern) {
    const std::string folder = FolderOf(path_pattern), pattern = NameOf(path_pattern);
    bool any = false;
    for (const std::string& name : files.FileNames(folder)) {
        if (!MatchesFilePattern(name, pattern)) continue;
        files.Delete(folder + name);
        any = true;
    }
    if (!any) Raise(fileerr::FileNotFound, path_pattern);
}

void CopyMatching(FileSystem& files, std::string_view path_pattern, std::string_view target_folder) {
    if (!files.FolderExists(target_folder)) Raise(fileerr::PathNotFound, target_folder);
    const std::string folder = FolderOf(path_pattern), pattern = NameOf(path_pattern);
    std::string target(target_folder);
    if (!target.empty() && target.back() != '\\') target += '\\';
    bool any = false;
    for (const std::string& name : files.FileNames(folder)) {
        if (!MatchesFilePattern(name, pattern)) continue;
        files.CopyFile(folder + name, target + name);
        any = true;
    }
    if (!any) Raise(fileerr::FileNotFound, path_pattern);
}

std::string DataPrefix() {
    if (const char* own = std::getenv("CORVANTIX_PREFIX"); own && *own) return own;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/corvantix";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/corvantix";
}

RealFileSystem::RealFileSystem(std::string prefix, std::string program_folder, std::string program_name)
    : prefix_(std::move(prefix)),
      program_folder_(std::move(program_folder)),
      program_name_(std::move(program_name)) {
    std::error_code ec;
    fs::create_directories(fs::path(prefix_) / "drive_c", ec);  // drive C: always exists
}

RealFileSystem RealFileSystem::ForThisProcess() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return RealFileSystem(DataPrefix(), ec ? "." : exe.parent_path().string(),
                          ec ? "corvantix" : exe.filename().string());
}

std::string RealFileSystem::HostPath(std::string_view path) const {
    const SplitPath s = Split(path);
    const SplitPath program = Split(ProgramFolderPath);
    size_t skip = 0;
    fs::path host = fs::path(prefix_) / ("drive_" + std::string(1, static_cast<char>(s.drive - 'A' + 'a')));
    bool in_program = s.drive == program.drive && s.parts.size() >= program.parts.size();
    for (size_t i = 0; in_program && i < program.parts.size(); ++i)
        in_program = Upper(s.parts[i]) == Upper(program.parts[i]);
    if (in_program) {
        host = program_folder_;
        skip = program.parts.size();
    }
    for (size_t i = skip; i < s.parts.size(); ++i) {
        fs::path next = host / s.parts[i];
        std::error_code ec;
        if (!fs::exists(next, ec)) {
            const std::string wanted = Upper(s.parts[i]);
            for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
                if (Upper(it->path().filename().string()) == wanted) {
                    next = it->path();
                    break;
                }
            }
        }
        host = next;
    }
    return host.string();
}

bool RealFileSystem::FileExists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(HostPath(path), ec);
}

bool RealFileSystem::FolderExists(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(HostPath(path), ec);
}

int64_t RealFileSystem::FileSize(std::string_view path) {
    const std::string host = HostPath(path);
    std::error_code ec;
    const auto size = fs::file_size(host, ec);
    if (ec) RaiseErrno(ec.value(), host, path);
    return static_cast<int64_t>(size);
}

std::string RealFileSystem::ReadAll(std::string_view path) {
    const std::string host = HostPath(path);
    std::error_code ec;
    if (fs::is_directory(host, ec)) Raise(fileerr::PathFileAccess, path);
    std::ifstream in(host, std::ios::binary);
    if (!in) RaiseErrno(errno, host, path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<OutputFile> RealFileSystem::Open(std::string_view path, OpenMode mode) {
    const std::string host = HostPath(path);
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == OpenMode::Output ? O_TRUNC : O_APPEND);
    const int fd = ::open(host.c_str(), flags, 0644);
    if (fd < 0) {
        if (errno == EISDIR) Raise(fileerr::PathFileAccess, path);
        RaiseErrno(errno, host, path);
    }
    return std::make_unique<RealOutputFile>(fd, std::string(path));
}

void RealFileSystem::Delete(std::string_view path) {
    const std::string host = HostPath(path);
    std::error_code ec;
    if (fs::is_directory(host, ec)) Raise(fileerr::FileNotFound, path);
    if (::unlink(host.c_str()) != 0) RaiseErrno(errno, host, path);
}

void RealFileSystem::Move(std::string_view from, std::string_view to) {
    const std::string host_from = HostPath(from), host_to = HostPath(to);
    std::error_code ec;
    if (!fs::exists(host_from, ec)) RaiseErrno(ENOENT, host_from, from);
    if (fs::exists(host_to, ec)) Raise(fileerr::FileAlreadyExists, to);
    if (::renameat2(AT_FDCWD, host_from.c_str(), AT_FDCWD, host_to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL) RaiseErrno(errno, host_to, to);
    // A file system without the no-replace rename: a second link refuses an existing name too.
    if (::link(host_from.c_str(), host_to.c_str()) != 0) RaiseErrno(errno, host_to, to);
    ::unlink(host_from.c_str());
}

void RealFileSystem::Replace(std::string_view from, std::string_view to) {
    const std::string host_from = HostPath(from), host_to = HostPath(to);
    if (::rename(host_from.c_str(), host_to.c_str()) != 0) RaiseErrno(errno, host_from, from);
    SyncFolder(host_to);
}

void RealFileSystem::CreateFolder(std::string_view path) {
    const std::string host = HostPath(path);
    if (::mkdir(host.c_str(), 0755) == 0) return;
    if (errno == EEXIST) Raise(fileerr::PathFileAccess, path);
    if (errno == ENOENT) Raise(fileerr::PathNotFound, path);
    RaiseErrno(errno, host, path);
}

std::vector<std::string> RealFileSystem::FileNames(std::string_view folder) {
    const std::string host = HostPath(folder);
    std::error_code ec;
    if (!fs::is_directory(host, ec)) Raise(fileerr::PathNotFound, folder);
    std::map<std::string, std::string> names;
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names[Upper(it->path().filename().string())] = it->path().filename().string();
    std::vector<std::string> out;
    for (auto& [key, name] : names) out.push_back(name);
    return out;
}

void RealFileSystem::CopyFile(std::string_view from, std::string_view to) {
    const std::string host_from = HostPath(from), host_to = HostPath(to);
    std::error_code ec;
    fs::copy_file(host_from, host_to, fs::copy_options::overwrite_existing, ec);
    if (!ec) return;
    if (!fs::exists(host_from)) RaiseErrno(ENOENT, host_from, from);
    RaiseErrno(ec.value(), host_to, to);
}

std::string RealFileSystem::ProgramFile() {
    return std::string(ProgramFolderPath) + "\\" + program_name_;
}

// --- the memory side ------------------------------------------------------------------------

class MemoryOutputFile final : public OutputFile {
public:
    MemoryOutputFile(MemoryFileSystem& owner, std::string key) : owner_(owner), key_(std::move(key)) {}
    void Write(std::string_view text) override {
        owner_.Check(MemoryFileSystem::Op::Write, key_);
        if (closed_) Raise(fileerr::PathFileAccess, key_);
        auto it = owner_.nodes_.find(key_);
        if (it != owner_.nodes_.end()) it->second.content.append(text);
    }
    void Sync() override { owner_.Check(MemoryFileSystem::Op::Sync, key_); }
    void Close() override {
        if (closed_) return;
        owner_.Check(MemoryFileSystem::Op::Close, key_);
        closed_ = true;
    }

private:
    MemoryFileSystem& owner_;
    std::string key_;
    bool closed_ = false;
};

MemoryFileSystem::MemoryFileSystem(std::string program_folder, std::string program_name) {
    AddFolder("C:\\");
    PlaceProgram(AbsolutePath(program_folder) + "\\" + program_name);
}

void MemoryFileSystem::PlaceProgram(std::string_view program_file) {
    program_file_ = AbsolutePath(program_file);
    AddFile(program_file_, "program");
}

void MemoryFileSystem::Check(Op op, const std::string& path) {
    if (before) before(op, path);
}

MemoryFileSystem::Node* MemoryFileSystem::Find(std::string_view path) {
    if (path.empty()) return nullptr;  // the parent of a drive root
    auto it = nodes_.find(Key(path));
    return it == nodes_.end() ? nullptr : &it->second;
}

MemoryFileSystem::Node& MemoryFileSystem::FileNode(Op op, std::string_view path) {
    Check(op, AbsolutePath(path));
    Node* node = Find(path);
    if (!node || node->folder) {
        Node* parent = Find(ParentKey(Key(path)));
        Raise(parent && parent->folder ? fileerr::FileNotFound : fileerr::PathNotFound, path);
    }
    if (node->held) Raise(fileerr::PermissionDenied, path);
    return *node;
}

bool MemoryFileSystem::FileExists(std::string_view path) {
    const Node* node = Find(path);
    return node && !node->folder;
}

bool MemoryFileSystem::FolderExists(std::string_view path) {
    const Node* node = Find(path);
    return node && node->folder;
}

int64_t MemoryFileSystem::FileSize(std::string_view path) {
    return static_cast<int64_t>(FileNode(Op::Size, path).content.size());
}

std::string MemoryFileSystem::ReadAll(std::string_view path) { return FileNode(Op::Read, path).content; }

std::unique_ptr<OutputFile> MemoryFileSystem::Open(std::string_view path, OpenMode mode) {
    const std::string key = Key(path);
    Check(Op::Open, AbsolutePath(path));
    Node* parent = Find(ParentKey(key));
    if (!parent || !parent->folder) Raise(fileerr::PathNotFound, path);
    Node& node = nodes_[key];
    if (node.path.empty()) node.path = AbsolutePath(path);
    if (node.folder) Raise(fileerr::PathFileAccess, path);
    if (node.held) Raise(fileerr::PermissionDenied, path);
    if (mode == OpenMode::Output) node.content.clear();
    return std::make_unique<MemoryOutputFile>(*this, key);
}

void MemoryFileSystem::Delete(std::string_view path) {
    FileNode(Op::Delete, path);
    nodes_.erase(Key(path));
}

void MemoryFileSystem::Move(std::string_view from, std::string_view to) {
    Node& source = FileNode(Op::Move, from);
    if (Find(to)) Raise(fileerr::FileAlreadyExists, to);
    Node* parent = Find(ParentKey(Key(to)));
    if (!parent || !parent->folder) Raise(fileerr::PathNotFound, to);
    Node moved = source;
    moved.path = AbsolutePath(to);
    nodes_.erase(Key(from));
    nodes_[Key(to)] = moved;
}

void MemoryFileSystem::Replace(std::string_view from, std::string_view to) {
    Node& source = FileNode(Op::Replace, from);
    if (Node* target = Find(to)) {
        if (target->folder) Raise(fileerr::PathFileAccess, to);
        if (target->held) Raise(fileerr::PermissionDenied, to);
    }
    Node moved = source;
    moved.path = AbsolutePath(to);
    nodes_.erase(Key(from));
    nodes_[Key(to)] = moved;
}

void MemoryFileSystem::CreateFolder(std::string_view path) {
    Check(Op::CreateFolder, AbsolutePath(path));
    if (Find(path)) Raise(fileerr::PathFileAccess, path);
    Node* parent = Find(ParentKey(Key(path)));
    if (!parent || !parent->folder) Raise(fileerr::PathNotFound, path);
    nodes_[Key(path)] = Node{AbsolutePath(path), true, "", false};
}

std::vector<std::string> MemoryFileSystem::FileNames(std::string_view folder) {
    Check(Op::List, AbsolutePath(folder));
    if (!FolderExists(folder)) Raise(fileerr::PathNotFound, folder);
    const std::string key = Key(folder);
    std::vector<std::string> out;
    for (const auto& [k, node] : nodes_)
        if (!node.folder && ParentKey(k) == key) out.push_back(NameOf(node.path));
    return out;
}

void MemoryFileSystem::CopyFile(std::string_view from, std::string_view to) {
    const std::string content = FileNode(Op::Copy, from).content;
    Node* parent = Find(ParentKey(Key(to)));
    if (!parent || !parent->folder) Raise(fileerr::PathNotFound, to);
    Node& target = nodes_[Key(to)];
    if (target.folder) Raise(fileerr::PathFileAccess, to);
    if (target.held) Raise(fileerr::PermissionDenied, to);
    if (target.path.empty()) target.path = AbsolutePath(to);
    target.content = content;
}

std::string MemoryFileSystem::ProgramFile() { return program_file_; }

void MemoryFileSystem::AddFolder(std::string_view path) {
    const SplitPath s = Split(path);
    for (size_t i = 0; i <= s.parts.size(); ++i) {
        const std::string display = Join(s, i);
        Node& node = nodes_[Upper(display)];
        if (node.path.empty()) node = Node{display, true, "", false};
    }
}

void MemoryFileSystem::AddFile(std::string_view path, std::string content) {
    AddFolder(FolderOf(AbsolutePath(path)));
    nodes_[Key(path)] = Node{AbsolutePath(path), false, std::move(content), false};
}

void MemoryFileSystem::Hold(std::string_view path, bool held) {
    if (Node* node = Find(path)) node->held = held;
}

std::map<std::string, std::string> MemoryFileSystem::Snapshot() const {
    std::map<std::string, std::string> out;
    for (const auto& [key, node] : nodes_) out[node.folder ? node.path + "\\" : node.path] = node.content;
    return out;
}

}  // namespace platform
