#pragma once
// The Windows registry: keys under the predefined roots, each holding named values with a Windows
// type, reached through handles, every call giving a Windows return code. Key paths and value
// names are compared without regard to case and may end with "\". Data are bytes (text in
// UTF-8, the program's code page). The memory side is for tests; the file side keeps the keys in
// a REGEDIT4 text file in the data prefix, as Wine keeps its registry, rewritten in one step after
// every change.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace reg {
inline constexpr int32_t HKEY_CLASSES_ROOT = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t HKEY_CURRENT_USER = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t HKEY_USERS = static_cast<int32_t>(0x80000003u);

inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;

inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr int32_t ERROR_ACCESS_DENIED = 5;  // also: a key that still has subkeys
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_MORE_DATA = 234;

// A REG_DWORD's data: four bytes, the lowest first.
inline std::string DwordData(uint32_t n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                       static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 24) & 0xFF)};
}
inline uint32_t DwordOf(std::string_view data) {
    uint32_t n = 0;
    for (size_t i = data.size(); i-- > 0;) n = (n << 8) | static_cast<unsigned char>(data[i]);
    return n;
}
}  // namespace reg

using Hkey = int32_t;  // 0: no key

class Registry {
public:
    Registry();
    virtual ~Registry() = default;

    int32_t OpenKey(Hkey root, std::string_view path, Hkey& key);    // 2 when it does not exist
    int32_t CreateKey(Hkey root, std::string_view path, Hkey& key);  // creates every level
    int32_t CloseKey(Hkey key);
    // Type and size of a value; with `data` given, also its bytes when `size` (the buffer's size
    // in bytes) holds them, else 234 and the size needed.
    int32_t QueryValue(Hkey key, std::string_view name, uint32_t& type, uint32_t& size,
                       std::string* data);
    int32_t SetValue(Hkey key, std::string_view name, uint32_t type, std::string_view data);
    int32_t DeleteValue(Hkey key, std::string_view name);
    // Deletes a subkey that has no subkeys of its own (5 when it has).
    int32_t DeleteKey(Hkey key, std::string_view subkey);

    // How many handles are open (a caller that forgets a close leaks one).
    size_t OpenHandles() const { return open_.size(); }

    // The whole registry as REGEDIT4 text, and read back from it (keys added to what is there).
    std::string ExportText() const;
    void ImportText(std::string_view text);

protected:
    virtual void Changed() {}

private:
    struct Value {
        std::string name;
        uint32_t type = reg::REG_NONE;
        std::string data;
    };
    struct Key {
        std::string name;
        std::map<std::string, Value> values;        // by capitals
        std::map<std::string, std::unique_ptr<Key>> subkeys;  // by capitals
    };
    Key* Resolve(Hkey root, std::string_view path, bool create, bool* created = nullptr);
    Key* Handle(Hkey key);
    void Export(const Key& key, const std::string& path, std::string& out) const;

    std::map<Hkey, Key> roots_;
    std::map<Hkey, std::pair<Hkey, std::string>> open_;  // handle: root and path
    Hkey next_handle_ = 0x100;
};

using MemoryRegistry = Registry;

class FileRegistry final : public Registry {
public:
    // Reads the file when it exists; otherwise seeds the keys a fresh Windows 7 has for `user`
    // and writes the file.
    FileRegistry(std::string host_file, const std::string& user);

protected:
    void Changed() override;

private:
    std::string file_;
    bool seeding_ = false;  // the seeded values are written once, when all are in
};

// The values a fresh Windows 7 holds that the program reads: the product name and version and
// the registered owner, and the user's short date and time formats.
void SeedWindows7(Registry& registry, const std::string& user);

}  // namespace platform
