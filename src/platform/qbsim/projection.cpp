#include "platform/qbsim/projection.h"

#include <vector>

#include "platform/qbsim/qbxml.h"

namespace qbsim {

namespace {

bool IsTrue(std::string_view value) {
    return value == "true" || value == "1";
}

bool KeepsCustomField(pugi::xml_node data_ext, const Projection& p) {
    return p.owners.count(data_ext.child("OwnerID") ? ChildText(data_ext, "OwnerID") : "0") > 0;
}

bool IsLine(std::string_view name, const Projection& p) {
    return !p.line_ret.empty() && (name == p.line_ret || name == p.line_group_ret);
}

enum class Keep { Drop, Whole, Filtered };

// What becomes of one child of a record (`top`) or of a line.
Keep KeepOf(pugi::xml_node child, const Projection& p, bool top) {
    std::string_view name = child.name();
    if (top && !p.include.empty() && !p.include.count(name)) return Keep::Drop;
    if (name == "DataExtRet") return KeepsCustomField(child, p) ? Keep::Whole : Keep::Drop;
    if (!IsLine(name, p)) return Keep::Whole;
    if (top && !p.include_lines) return Keep::Drop;
    for (pugi::xml_node part : child.children()) {
        std::string_view part_name = part.name();
        if (part_name == p.line_ret || (part_name == "DataExtRet" && !KeepsCustomField(part, p))) {
            return Keep::Filtered;  // a group's members, or a custom field to leave out
        }
    }
    return Keep::Whole;
}

void PrintNode(pugi::xml_writer& out, pugi::xml_node node, const Projection& p, unsigned depth,
               bool top) {
    std::vector<std::pair<pugi::xml_node, Keep>> kept;
    for (pugi::xml_node child : node.children()) {
        Keep keep = KeepOf(child, p, top);
        if (keep != Keep::Drop) kept.emplace_back(child, keep);
    }
    std::string_view name = node.name();
    WriteIndent(out, depth);
    WriteText(out, "<");
    WriteText(out, name);
    if (kept.empty()) {
        WriteText(out, " />\n");
        return;
    }
    WriteText(out, ">\n");
    for (auto [child, keep] : kept) {
        if (keep == Keep::Whole) {
            child.print(out, kIndent, pugi::format_indent, pugi::encoding_utf8, depth + 1);
        } else {
            PrintNode(out, child, p, depth + 1, false);
        }
    }
    WriteIndent(out, depth);
    WriteText(out, "</");
    WriteText(out, name);
    WriteText(out, ">\n");
}

}  // namespace

Projection ProjectionOf(pugi::xml_node request, const TxnKindRow* row) {
    Projection p;
    for (pugi::xml_node e : request.children("IncludeRetElement"))
        p.include.insert(e.text().as_string());
    for (pugi::xml_node e : request.children("OwnerID")) p.owners.insert(e.text().as_string());
    p.include_lines = IsTrue(request.child("IncludeLineItems").text().as_string());
    if (row) {
        p.line_ret = row->LineRet();
        p.line_group_ret = row->LineGroupRet();
    }
    return p;
}

void PrintProjected(pugi::xml_writer& out, pugi::xml_node record, const Projection& projection,
                    unsigned depth) {
    PrintNode(out, record, projection, depth, true);
}

void WriteIndent(pugi::xml_writer& out, unsigned depth) {
    for (unsigned i = 0; i < depth; ++i) WriteText(out, kIndent);
}

void WriteText(pugi::xml_writer& out, std::string_view text) {
    out.write(text.data(), text.size());
}

std::string Escaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace qbsim
