#pragma once
// References from a request to list entries (ItemRef, CustomerRef, TemplateRef...): the package
// accepts a reference by ListID or FullName, refuses one to an entry that does not exist (3140),
// and stores both the ListID and the FullName. Each list is indexed once per request, so a
// modify with tens of thousands of lines looks each item up in constant time.
#include <pugixml.hpp>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/qbsim/company.h"

namespace qbsim {

// The twelve item kinds, in the order the package lists them.
const std::vector<std::string>& ItemRetNames();

class RefResolver {
public:
    explicit RefResolver(const Company& company) : company_(company) {}

    // Whether the package checks references of this name against a list it keeps.
    static bool Checks(std::string_view ref_name);
    // Writes into `out` (an empty ref element) the ListID and FullName of the entry `given`
    // names; refuses with 3140 when it names none. `where` says where the reference stood.
    void Resolve(pugi::xml_node given, pugi::xml_node out, const std::string& where);
    // The entry a ref element names, or an empty node.
    pugi::xml_node Find(pugi::xml_node given);

private:
    struct Entry {
        pugi::xml_node node;
        std::string list_id;
        std::string full_name;
    };
    struct Index {
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> by_list_id;
        std::unordered_map<std::string, size_t> by_full_name;  // upper case
    };
    const Entry* FindEntry(pugi::xml_node given);
    const Index& IndexOf(const std::string& ref_name);

    const Company& company_;
    std::map<std::string, Index, std::less<>> indexes_;
};

}  // namespace qbsim
