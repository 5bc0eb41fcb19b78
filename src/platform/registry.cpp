#include "platform/registry.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text.h"

namespace platform {

namespace {

constexpr std::pair<Hkey, const char*> kRootNames[] = {
    {reg::HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {reg::HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {reg::HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {reg::HKEY_USERS, "HKEY_USERS"},
};

std::vector<std::string> PathParts(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Hex(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
        if (i) out += ',';
        out += buf;
    }
    return out;
}

// A quoted text at text[at]; `at` moves past its closing quote.
std::string Unquote(std::string_view text, size_t& at) {
    std::string out;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\' && at + 1 < text.size()) ++at;
        out += text[at];
    }
    ++at;
    return out;
}

std::string HexBytes(std::string_view list) {
    std::string out;
    std::stringstream in{std::string(list)};
    for (std::string byte; std::getline(in, byte, ',');) {
        const std::string b = TrimBlanks(byte);
        if (!b.empty()) out += static_cast<char>(std::stoul(b, nullptr, 16));
    }
    return out;
}

}  // namespace

Registry::Registry() {
    for (const auto& [root, name] : kRootNames) roots_[root].name = name;
}

Registry::Key* Registry::Handle(Hkey key) {
    if (auto root = roots_.find(key); root != roots_.end()) return &root->second;
    auto it = open_.find(key);
    if (it == open_.end()) return nullptr;
    return Resolve(it->second.first, it->second.second, false);
}

Registry::Key* Registry::Resolve(Hkey root, std::string_view path, bool create, bool* created) {
    Key* key = Handle(root);
    for (const std::string& part : PathParts(path)) {
        if (!key) return nullptr;
        auto it = key->subkeys.find(Upper(part));
        if (it == key->subkeys.end()) {
            if (!create) return nullptr;
            auto made = std::make_unique<Key>();
            made->name = part;
            it = key->subkeys.emplace(Upper(part), std::move(made)).first;
            if (created) *created = true;
        }
        key = it->second.get();
    }
    return key;
}

int32_t Registry::OpenKey(Hkey root, std::string_view path, Hkey& key) {
    key = 0;
    if (!Handle(root)) return reg::ERROR_INVALID_HANDLE;
    if (!Resolve(root, path, false)) return reg::ERROR_FILE_NOT_FOUND;
    // A handle is kept as its root and path, so a key deleted meanwhile is found missing.
    key = next_handle_++;
    open_[key] = {root, std::string(path)};
    return reg::ERROR_SUCCESS;
}

int32_t Registry::CreateKey(Hkey root, std::string_view path, Hkey& key) {
    key = 0;
    if (!Handle(root)) return reg::ERROR_INVALID_HANDLE;
    bool created = false;
    Resolve(root, path, true, &created);
    if (created) Changed();
    return OpenKey(root, path, key);
}

int32_t Registry::CloseKey(Hkey key) {
    if (roots_.count(key)) return reg::ERROR_SUCCESS;
    return open_.erase(key) ? reg::ERROR_SUCCESS : reg::ERROR_INVALID_HANDLE;
}

int32_t Registry::QueryValue(Hkey key, std::string_view name, uint32_t& type, uint32_t& size,
                             std::string* data) {
    Key* k = Handle(key);
    if (!k) return reg::ERROR_INVALID_HANDLE;
    auto it = k->values.find(Upper(name));
    if (it == k->values.end()) return reg::ERROR_FILE_NOT_FOUND;
    type = it->second.type;
    const uint32_t needed = static_cast<uint32_t>(it->second.data.size());
    if (!data) {
        size = needed;
        return reg::ERROR_SUCCESS;
    }
    if (size < needed) {
        size = needed;
        return reg::ERROR_MORE_DATA;
    }
    size = needed;
    *data = it->second.data;
    return reg::ERROR_SUCCESS;
}

int32_t Registry::SetValue(Hkey key, std::string_view name, uint32_t type, std::string_view data) {
    Key* k = Handle(key);
    if (!k) return reg::ERROR_INVALID_HANDLE;
    k->values[Upper(name)] = Value{std::string(name), type, std::string(data)};
    Changed();
    return reg::ERROR_SUCCESS;
}

int32_t Registry::DeleteValue(Hkey key, std::string_view name) {
    Key* k = Handle(key);
    if (!k) return reg::ERROR_INVALID_HANDLE;
    if (!k->values.erase(Upper(name))) return reg::ERROR_FILE_NOT_FOUND;
    Changed();
    return reg::ERROR_SUCCESS;
}

int32_t Registry::DeleteKey(Hkey key, std::string_view subkey) {
    std::vector<std::string> parts = PathParts(subkey);
    if (!Handle(key)) return reg::ERROR_INVALID_HANDLE;
    if (parts.empty()) return reg::ERROR_ACCESS_DENIED;
    const std::string last = Upper(parts.back());
    parts.pop_back();
    std::string parent_path;
    for (const std::string& p : parts) parent_path += p + "\\";
    Key* parent = Resolve(key, parent_path, false);
    if (!parent) return reg::ERROR_FILE_NOT_FOUND;
    auto it = parent->subkeys.find(last);
    if (it == parent->subkeys.end()) return reg::ERROR_FILE_NOT_FOUND;
    if (!it->second->subkeys.empty()) return reg::ERROR_ACCESS_DENIED;
    parent->subkeys.erase(it);
    Changed();
    return reg::ERROR_SUCCESS;
}

void Registry::Export(const Key& key, const std::string& path, std::string& out) const {
    if (!key.values.empty()) {
        out += "\r\n[" + path + "]\r\n";
        for (const auto& [upper, v] : key.values) {
            out += v.name.empty() ? "@=" : Quoted(v.name) + "=";
            const bool plain_text = v.type == reg::REG_SZ && !v.data.empty() && v.data.back() == '\0' &&
                                    v.data.find_first_of(std::string("\r\n\0", 3)) == v.data.size() - 1;
            if (plain_text) {
                out += Quoted(std::string_view(v.data).substr(0, v.data.size() - 1));
            } else if (v.type == reg::REG_DWORD && v.data.size() == 4) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "dword:%08x", reg::DwordOf(v.data));
                out += buf;
            } else if (v.type == reg::REG_BINARY) {
                out += "hex:" + Hex(v.data);
            } else {
                out += "hex(" + std::to_string(v.type) + "):" + Hex(v.data);
            }
            out += "\r\n";
        }
    } else if (key.subkeys.empty() && path.find('\\') != std::string::npos) {
        out += "\r\n[" + path + "]\r\n";  // an empty key is kept too
    }
    for (const auto& [upper, sub] : key.subkeys) Export(*sub, path + "\\" + sub->name, out);
}

std::string Registry::ExportText() const {
    std::string out = "REGEDIT4\r\n";
    for (const auto& [root, name] : kRootNames) Export(roots_.at(root), name, out);
    return out;
}

void Registry::ImportText(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    std::stringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        line += raw;
        if (!line.empty() && line.back() == '\\' && line.find('=') != std::string::npos &&
            line.find("hex") != std::string::npos) {
            line.pop_back();  // a hex list goes on in the next line
            continue;
        }
        lines.push_back(TrimBlanks(line));
        line.clear();
    }
    Hkey current = 0;
    std::string current_path;
    for (const std::string& l : lines) {
        if (l.empty() || l[0] == ';' || l == "REGEDIT4") continue;
        if (l.front() == '[' && l.back() == ']') {
            const std::string full = l.substr(1, l.size() - 2);
            const std::string root_name = Upper(full.substr(0, full.find('\\')));
            current = 0;
            for (const auto& [root, name] : kRootNames)
                if (root_name == name) current = root;
            current_path = full.find('\\') == std::string::npos ? "" : full.substr(full.find('\\') + 1);
            if (current) Resolve(current, current_path, true);
            continue;
        }
        if (!current) continue;
        size_t at = 0;
        std::string name;
        if (l[0] == '@') {
            at = 1;
        } else if (l[0] == '"') {
            name = Unquote(l, at);
        } else {
            continue;
        }
        if (at >= l.size() || l[at] != '=') continue;
        const std::string value = l.substr(at + 1);
        Value v{name, reg::REG_SZ, ""};
        if (!value.empty() && value[0] == '"') {
            size_t q = 0;
            v.data = Unquote(value, q) + std::string(1, '\0');
        } else if (value.rfind("dword:", 0) == 0) {
            v.type = reg::REG_DWORD;
            v.data = reg::DwordData(static_cast<uint32_t>(std::stoul(value.substr(6), nullptr, 16)));
        } else if (value.rfind("hex:", 0) == 0) {
            v.type = reg::REG_BINARY;
            v.data = HexBytes(value.substr(4));
        } else if (value.rfind("hex(", 0) == 0 && value.find("):") != std::string::npos) {
            v.type = static_cast<uint32_t>(std::stoul(value.substr(4), nullptr, 16));
            v.data = HexBytes(value.substr(value.find("):") + 2));
        } else {
            continue;
        }
        Resolve(current, current_path, true)->values[Upper(name)] = v;
    }
}

FileRegistry::FileRegistry(std::string host_file, const std::string& user) : file_(std::move(host_file)) {
    std::ifstream in(file_, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        ImportText(text.str());
        return;
    }
    seeding_ = true;
    SeedWindows7(*this, user);
    seeding_ = false;
    Changed();
}

void FileRegistry::Changed() {
    if (seeding_) return;
    // Written beside the file, flushed, then renamed over it: a crash leaves the old or the new.
    const std::string temp = file_ + ".new";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return;  // the registry stays in memory; the next change tries again
    const std::string text = ExportText();
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                         std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    std::fclose(out);
    if (!written || std::rename(temp.c_str(), file_.c_str()) != 0) std::remove(temp.c_str());
}

void SeedWindows7(Registry& registry, const std::string& user) {
    auto set_text = [&](Hkey root, const char* path, const char* name, const std::string& text) {
        Hkey key = 0;
        registry.CreateKey(root, path, key);
        registry.SetValue(key, name, reg::REG_SZ, text + std::string(1, '\0'));
        registry.CloseKey(key);
    };
    const char* version_key = "Software\\Microsoft\\Windows NT\\CurrentVersion";
    set_text(reg::HKEY_LOCAL_MACHINE, version_key, "ProductName", "Windows 7 Professional");
    set_text(reg::HKEY_LOCAL_MACHINE, version_key, "CurrentVersion", "6.1");
    set_text(reg::HKEY_LOCAL_MACHINE, version_key, "RegisteredOwner", user);
    set_text(reg::HKEY_LOCAL_MACHINE, version_key, "RegisteredOrganization", "");
    const char* international = "Control Panel\\International";
    set_text(reg::HKEY_CURRENT_USER, international, "sShortDate", "M/d/yyyy");
    set_text(reg::HKEY_CURRENT_USER, international, "sTimeFormat", "h:mm:ss tt");
}

}  // namespace platform
