// Custom-field values (data extensions) of a transaction or of one of its lines: add, modify and
// delete. The transaction is addressed by TxnDataExtType and TxnID, a line by its TxnLineID as
// well; an empty TxnLineID addresses the transaction itself.
#include <string>

#include "platform/qbsim/handlers.h"
#include "platform/qbsim/qbxml.h"
#include "platform/qbsim/records.h"

namespace qbsim {

namespace {

enum class Verb { Add, Mod, Del };

struct Target {
    const TxnKindRow* row = nullptr;
    pugi::xml_node txn;
    pugi::xml_node holder;  // the transaction or the line the field belongs to
    pugi::xml_node def;
    pugi::xml_node existing;  // the field's current value, when it has one
    std::string owner;
    std::string name;
};

pugi::xml_node FindLine(const TxnKindRow& row, pugi::xml_node txn, const std::string& line_id,
                        LineIndex& index) {
    std::string edit_sequence = ChildText(txn, "EditSequence");
    if (index.txn != txn || index.edit_sequence != edit_sequence) {
        index = LineIndex{txn, std::move(edit_sequence), {}};
        std::string line_ret = row.LineRet(), group_ret = row.LineGroupRet();
        // In document order, a group line before its members; the first of an id is the one.
        for (pugi::xml_node line : txn.children()) {
            bool is_group = group_ret == line.name();
            if (!is_group && line_ret != line.name()) continue;
            index.by_id.emplace(ChildText(line, "TxnLineID"), line);
            if (!is_group) continue;
            for (pugi::xml_node member : line.children(line_ret.c_str())) {
                index.by_id.emplace(ChildText(member, "TxnLineID"), member);
            }
        }
    }
    auto found = index.by_id.find(line_id);
    return found == index.by_id.end() ? pugi::xml_node() : found->second;
}

Target FindTarget(pugi::xml_node body, RequestContext& ctx) {
    Target t;
    for (const char* required : {"OwnerID", "DataExtName"}) {
        if (!body.child(required)) Refuse(MissingElementStatus(required));
    }
    if (body.child("ListDataExtType") || body.child("OtherDataExtType")) {
        Refuse(InvalidValueStatus(body.child("ListDataExtType")
                                      ? ChildText(body, "ListDataExtType")
                                      : ChildText(body, "OtherDataExtType"),
                                  "DataExtType"));
    }
    t.owner = ChildText(body, "OwnerID");
    t.name = ChildText(body, "DataExtName");
    std::string type = ChildText(body, "TxnDataExtType");
    t.row = RowByBase(type);
    if (!t.row) Refuse(InvalidValueStatus(type, "TxnDataExtType"));
    std::string txn_id = ChildText(body, "TxnID");
    t.txn = ctx.company.FindTxnNode(*t.row, txn_id);
    if (!t.txn) Refuse(ObjectNotFoundStatus(txn_id));
    std::string line_id = ChildText(body, "TxnLineID");
    t.holder = line_id.empty() ? t.txn : FindLine(*t.row, t.txn, line_id, ctx.line_index);
    if (!t.holder) Refuse(ObjectNotFoundStatus(line_id));
    t.def = FindDataExtDef(ctx.company, t.owner, t.name);
    if (!t.def) Refuse(ObjectNotFoundStatus(t.name));
    for (pugi::xml_node de : t.holder.children("DataExtRet")) {
        std::string owner = de.child("OwnerID") ? ChildText(de, "OwnerID") : "0";
        if (owner == t.owner && EqualsNoCase(ChildText(de, "DataExtName"), t.name)) t.existing = de;
    }
    return t;
}

Answer AnswerDataExt(Verb verb, pugi::xml_node request, pugi::xml_node response,
                     RequestContext& ctx) {
    const char* body_name = verb == Verb::Add   ? "DataExtAdd"
                            : verb == Verb::Mod ? "DataExtMod"
                                                : "DataExtDel";
    pugi::xml_node body = request.child(body_name);
    if (!body) Refuse(MissingElementStatus(body_name));
    Target t = FindTarget(body, ctx);
    std::string value = ChildText(body, "DataExtValue");
    if (verb != Verb::Del && value.empty()) Refuse(MissingElementStatus("DataExtValue"));

    switch (verb) {
        case Verb::Add:
            if (t.existing) Refuse(DataExtExistsStatus(t.name));
            AppendDataExtRet(t.holder, t.def, t.owner, value);
            response.append_copy(t.holder.last_child());
            break;
        case Verb::Mod:
            // The package modifies only a value that is there; a field without one is added.
            if (!t.existing) Refuse(AttributeNotFoundStatus());
            SetChildText(t.existing, "DataExtValue", value, {});
            response.append_copy(t.existing);
            break;
        case Verb::Del: {
            if (!t.existing) Refuse(AttributeNotFoundStatus());
            t.holder.remove_child(t.existing);
            pugi::xml_node ret = response.append_child("DataExtDelRet");
            for (const char* name :
                 {"OwnerID", "DataExtName", "TxnDataExtType", "TxnID", "TxnLineID"}) {
                if (body.child(name)) ret.append_copy(body.child(name));
            }
            ret.append_child("TimeDeleted").text().set(NowText().c_str());
            break;
        }
    }
    Touch(ctx.company, t.txn);
    // A custom field changes no line: the index stays true for the new EditSequence.
    if (ctx.line_index.txn == t.txn) ctx.line_index.edit_sequence = ChildText(t.txn, "EditSequence");
    return {};
}

}  // namespace

void AddDataExtHandlers(HandlerTable& table) {
    for (auto [name, verb] :
         {std::pair{"DataExtAddRq", Verb::Add}, std::pair{"DataExtModRq", Verb::Mod},
          std::pair{"DataExtDelRq", Verb::Del}}) {
        table[name] = [verb = verb](pugi::xml_node rq, pugi::xml_node rs, RequestContext& ctx) {
            return AnswerDataExt(verb, rq, rs, ctx);
        };
    }
}

}  // namespace qbsim
