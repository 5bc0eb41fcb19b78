// The sales transaction requests, one implementation for the four kinds: the query with its
// filters, the add, the modify (header fields, and the lines replaced in the order the request
// gives them), and the display request.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/qbsim/handlers.h"
#include "platform/qbsim/qbxml.h"
#include "platform/qbsim/query.h"
#include "platform/qbsim/records.h"
#include "platform/qbsim/refs.h"
#include "platform/text.h"

namespace qbsim {

namespace {

std::string TxnIdOf(pugi::xml_node txn) {
    return ChildText(txn, "TxnID");
}
std::string RefNumberOf(pugi::xml_node txn) {
    return ChildText(txn, "RefNumber");
}
bool SameText(std::string_view a, std::string_view b) {
    return a == b;
}
bool IsDateField(std::string_view name) {
    return name == "TxnDate" || name == "ServiceDate" || name == "DueDate" || name == "ShipDate";
}
bool IsAmountField(std::string_view name) {
    return name == "Quantity" || name == "Rate" || name == "RatePercent" || name == "Amount";
}

// ---- query ----

// EntityFilter / AccountFilter: ListID or FullName lists, or one entry with its sub-entries.
struct RefFilter {
    pugi::xml_node filter;
    std::string with_children;  // upper-case FullName whose sub-entries also match

    bool Matches(pugi::xml_node ref) const {
        if (!filter) return true;
        if (!ref) return false;
        std::string list_id = ChildText(ref, "ListID");
        std::string full_name = Upper(ChildText(ref, "FullName"));
        for (pugi::xml_node id : filter.children("ListID")) {
            if (list_id == id.text().as_string()) return true;
        }
        for (pugi::xml_node name : filter.children("FullName")) {
            if (full_name == Upper(name.text().as_string())) return true;
        }
        if (filter.child("ListIDWithChildren") &&
            list_id == ChildText(filter, "ListIDWithChildren")) {
            return true;
        }
        return !with_children.empty() &&
               (full_name == with_children || full_name.rfind(with_children + ":", 0) == 0);
    }
};

RefFilter ReadRefFilter(pugi::xml_node filter, const char* ref_name, RefResolver& refs) {
    RefFilter f{filter, Upper(ChildText(filter, "FullNameWithChildren"))};
    if (filter.child("ListIDWithChildren") && RefResolver::Checks(ref_name)) {
        pugi::xml_document probe;
        pugi::xml_node ref = probe.append_child(ref_name);
        ref.append_child("ListID").text().set(ChildText(filter, "ListIDWithChildren").c_str());
        if (pugi::xml_node entry = refs.Find(ref)) f.with_children = Upper(FullNameOf(entry));
    }
    return f;
}

Selection SelectTxns(const TxnKindRow& row, const std::vector<pugi::xml_node>& candidates,
                     pugi::xml_node request, RequestContext& ctx) {
    if (request.child("TxnID")) {
        return SelectListed(candidates, ChildTexts(request, "TxnID"), TxnIdOf, SameText);
    }
    // A reference number is no identity (several transactions may share one): no 500 for it.
    for (auto [element, same] :
         {std::pair{"RefNumber", &EqualsNoCase}, std::pair{"RefNumberCaseSensitive", &SameText}}) {
        if (!request.child(element)) continue;
        Selection selection =
            SelectListed(candidates, ChildTexts(request, element), RefNumberOf, same);
        selection.missing.clear();
        return selection;
    }
    RefResolver refs(ctx.company);
    Range modified = DateTimeRange(request.child("ModifiedDateRangeFilter"), "FromModifiedDate",
                                   "ToModifiedDate");
    Range dates = DateRange(request.child("TxnDateRangeFilter"), "FromTxnDate", "ToTxnDate");
    RefFilter entity = ReadRefFilter(request.child("EntityFilter"), "CustomerRef", refs);
    pugi::xml_node account_filter = request.child("AccountFilter");
    std::string account_ref(row.account_ref);
    RefFilter account = ReadRefFilter(account_filter, "AccountRef", refs);
    pugi::xml_node ref_filter = request.child("RefNumberFilter");

    Selection selection;
    for (pugi::xml_node txn : candidates) {
        std::string time = ParseDateTime(ChildText(txn, "TimeModified"), false).value_or("");
        if (!modified.Holds(time) || !dates.Holds(ChildText(txn, "TxnDate"))) continue;
        if (!entity.Matches(txn.child("CustomerRef"))) continue;
        if (account_filter &&
            (account_ref.empty() || !account.Matches(txn.child(account_ref.c_str())))) {
            continue;
        }
        if (ref_filter && !MatchesCriterion(ChildText(ref_filter, "MatchCriterion"),
                                            RefNumberOf(txn), ChildText(ref_filter, "RefNumber"))) {
            continue;
        }
        selection.records.push_back(txn);
    }
    return selection;
}

// ---- fields of adds and modifies ----

// Sets one field of a record or line from a request element: an empty element clears it, a
// reference is checked and stored with ListID and FullName, anything else is copied.
void ApplyField(pugi::xml_node target, pugi::xml_node field,
                std::span<const std::string_view> order, RefResolver& refs,
                const std::string& where) {
    std::string name = field.name();
    if (name == "PriceLevelRef" || name == "OverrideItemAccountRef") return;  // not kept on lines
    // An empty element, or a reference naming nothing, clears the field.
    bool names_nothing = RefResolver::Checks(name) && ChildText(field, "ListID").empty() &&
                         ChildText(field, "FullName").empty();
    if (!field.first_child() || names_nothing) {
        target.remove_child(name.c_str());
        return;
    }
    std::string text = field.text().as_string();
    if (IsDateField(name) && !ParseDate(text)) Refuse(InvalidDateStatus(text, name));
    if (IsAmountField(name) && !ParseNumber(text)) Refuse(InvalidAmountStatus(text, name));
    if (name == "Rate") target.remove_child("RatePercent");
    if (name == "RatePercent") target.remove_child("Rate");
    pugi::xml_node out = ReplaceChild(target, name, order);
    if (RefResolver::Checks(name)) {
        refs.Resolve(field, out, where);
    } else if (field.first_child().type() == pugi::node_pcdata &&
               !field.first_child().next_sibling()) {
        out.text().set(field.first_child().value());
    } else {
        for (pugi::xml_node part : field.children()) out.append_copy(part);
    }
}

// Amount = Quantity x Rate (the rate alone without a quantity), as the package computes it
// when a line gives no amount of its own.
void ComputeAmount(pugi::xml_node line) {
    std::optional<double> rate = ParseNumber(ChildText(line, "Rate"));
    if (!rate) return;
    std::optional<double> quantity = ParseNumber(ChildText(line, "Quantity"));
    SetChildText(line, "Amount", FormatAmount(*rate * quantity.value_or(1.0)), LineOrder());
}

void ComputeTotal(pugi::xml_node group, const std::string& line_ret) {
    double total = 0;
    for (pugi::xml_node member : group.children(line_ret.c_str())) {
        total += ParseNumber(ChildText(member, "Amount")).value_or(0);
    }
    SetChildText(group, "TotalAmount", FormatAmount(total), GroupLineOrder());
}

void SetDefault(pugi::xml_node target, std::string_view name, const std::string& value,
                std::span<const std::string_view> order) {
    if (!value.empty()) SetChildText(target, name, value, order);
}

// Where the lines of a record or the members of a group line are written, and which old lines
// a request may keep by their TxnLineID.
struct LineTarget {
    pugi::xml_node parent;
    pugi::xml_node anchor;  // new lines go before it (the custom fields), or last
    std::unordered_map<std::string, pugi::xml_node> keepable;
    std::unordered_set<std::string> kept;
    bool move = false;  // keepable lines already sit in `parent` (a group's members)

    pugi::xml_node New(const std::string& name) {
        return anchor ? parent.insert_child_before(name.c_str(), anchor)
                      : parent.append_child(name.c_str());
    }
    // The old line `id` placed next, or refused when the request may not keep it.
    pugi::xml_node Keep(const std::string& id, const std::string& name) {
        auto it = keepable.find(id);
        if (it == keepable.end() || name != it->second.name() || !kept.insert(id).second) {
            Refuse(ObjectNotFoundStatus(id));
        }
        if (move) {
            return anchor ? parent.insert_move_before(it->second, anchor)
                          : parent.append_move(it->second);
        }
        return anchor ? parent.insert_copy_before(it->second, anchor)
                      : parent.append_copy(it->second);
    }
};

class LineWriter {
public:
    // `verb` is "Add" or "Mod": the line elements of the request are InvoiceLineAdd and
    // InvoiceLineGroupAdd, or InvoiceLineMod and InvoiceLineGroupMod.
    LineWriter(const TxnKindRow& row, std::string_view verb, Company& company, RefResolver& refs)
        : company_(company),
          refs_(refs),
          line_ret_(row.LineRet()),
          group_ret_(row.LineGroupRet()),
          line_request_(row.Name("Line" + std::string(verb))),
          group_request_(row.Name("LineGroup" + std::string(verb))),
          adds_(verb == "Add"),
          where_(std::string(row.base) + " line") {}

    bool IsLineRequest(std::string_view name) const {
        return name == line_request_ || name == group_request_;
    }

    // One line element of the request, written into `target`.
    void Write(LineTarget& target, pugi::xml_node request_line) {
        if (line_request_ == request_line.name()) {
            WritePlain(target, request_line);
        } else {
            WriteGroup(target, request_line);
        }
    }

private:
    std::string LineIdOf(pugi::xml_node request_line) const {
        if (adds_) return "-1";
        if (!request_line.child("TxnLineID")) Refuse(MissingElementStatus("TxnLineID"));
        return ChildText(request_line, "TxnLineID");
    }

    pugi::xml_node NewLine(LineTarget& target, const std::string& name,
                           std::span<const std::string_view> order) {
        pugi::xml_node line = target.New(name);
        SetChildText(line, "TxnLineID", company_.NewId(), order);
        return line;
    }

    void WritePlain(LineTarget& target, pugi::xml_node request_line) {
        std::string id = LineIdOf(request_line);
        bool fresh = id == "-1";
        pugi::xml_node line =
            fresh ? NewLine(target, line_ret_, LineOrder()) : target.Keep(id, line_ret_);
        for (pugi::xml_node field : request_line.children()) {
            std::string_view name = field.name();
            if (name == "TxnLineID") continue;
            if (name == "DataExt") {
                AddCustomField(line, field);
            } else {
                ApplyField(line, field, LineOrder(), refs_, where_);
            }
        }
        if (fresh) TakeItemDefaults(line, request_line);
        bool priced = request_line.child("Quantity") || request_line.child("Rate");
        if (!request_line.child("Amount") && (fresh || priced)) ComputeAmount(line);
    }

    // A new line whose request leaves out the description, the rate or the tax code takes the
    // item's own, as the package fills them in; an element given empty keeps the field empty.
    void TakeItemDefaults(pugi::xml_node line, pugi::xml_node request_line) {
        pugi::xml_node item = request_line.child("ItemRef") ? refs_.Find(request_line.child("ItemRef"))
                                                           : pugi::xml_node();
        if (!item) return;
        if (!request_line.child("Desc")) SetDefault(line, "Desc", ItemDescription(item), LineOrder());
        if (!request_line.child("Rate") && !request_line.child("RatePercent") &&
            !request_line.child("PriceLevelRef")) {
            SetDefault(line, "Rate", ItemPrice(item), LineOrder());
        }
        pugi::xml_node tax = item.child("SalesTaxCodeRef");
        if (!request_line.child("SalesTaxCodeRef") && tax) {
            pugi::xml_node out = ReplaceChild(line, "SalesTaxCodeRef", LineOrder());
            for (pugi::xml_node part : tax.children()) out.append_copy(part);
        }
    }

    void WriteGroup(LineTarget& target, pugi::xml_node request_group) {
        std::string id = LineIdOf(request_group);
        pugi::xml_node group;
        pugi::xml_node group_item;
        if (id == "-1") {
            pugi::xml_node given = request_group.child("ItemGroupRef");
            if (!given) Refuse(MissingElementStatus("ItemGroupRef"));
            group = NewLine(target, group_ret_, GroupLineOrder());
            group_item = refs_.Find(given);
            ApplyField(group, given, GroupLineOrder(), refs_, where_);
            SetDefault(group, "Desc", ItemDescription(group_item), GroupLineOrder());
            SetChildText(group, "Quantity", "1", GroupLineOrder());
        } else {
            group = target.Keep(id, group_ret_);
        }
        for (pugi::xml_node field : request_group.children()) {
            std::string_view name = field.name();
            if (name != "TxnLineID" && name != "ItemGroupRef" && name != line_request_) {
                ApplyField(group, field, GroupLineOrder(), refs_, where_);
            }
        }
        if (request_group.child(line_request_.c_str())) {
            LineTarget members{group, group.child("DataExtRet"), {}, {}, true};
            std::vector<pugi::xml_node> old_members;
            for (pugi::xml_node member : group.children(line_ret_.c_str())) {
                members.keepable.emplace(ChildText(member, "TxnLineID"), member);
                old_members.push_back(member);
            }
            for (pugi::xml_node member : request_group.children(line_request_.c_str())) {
                WritePlain(members, member);
            }
            for (pugi::xml_node old : old_members) {
                if (!members.kept.count(ChildText(old, "TxnLineID"))) group.remove_child(old);
            }
        } else if (group_item) {
            ExpandGroup(group, group_item);
        }
        ComputeTotal(group, line_ret_);
    }

    // A new group line without member lines of its own takes those of the group item.
    void ExpandGroup(pugi::xml_node group, pugi::xml_node group_item) {
        double group_quantity = ParseNumber(ChildText(group, "Quantity")).value_or(1);
        LineTarget members{group, group.child("DataExtRet"), {}, {}, true};
        for (pugi::xml_node part : group_item.children("ItemGroupLine")) {
            pugi::xml_node line = NewLine(members, line_ret_, LineOrder());
            pugi::xml_node item = refs_.Find(part.child("ItemRef"));
            if (!item) Refuse(InvalidReferenceStatus("Item", RefFullName(part, "ItemRef"), where_));
            ApplyField(line, part.child("ItemRef"), LineOrder(), refs_, where_);
            SetDefault(line, "Desc", ItemDescription(item), LineOrder());
            double quantity = ParseNumber(ChildText(part, "Quantity")).value_or(1) * group_quantity;
            SetChildText(line, "Quantity", FormatNumber(quantity), LineOrder());
            SetDefault(line, "Rate", ItemPrice(item), LineOrder());
            ComputeAmount(line);
        }
    }

    void AddCustomField(pugi::xml_node line, pugi::xml_node data_ext) {
        std::string owner = ChildText(data_ext, "OwnerID");
        std::string name = ChildText(data_ext, "DataExtName");
        pugi::xml_node def = FindDataExtDef(company_, owner, name);
        if (!def) Refuse(ObjectNotFoundStatus(name));
        AppendDataExtRet(line, def, owner, ChildText(data_ext, "DataExtValue"));
    }

    Company& company_;
    RefResolver& refs_;
    std::string line_ret_;
    std::string group_ret_;
    std::string line_request_;
    std::string group_request_;
    bool adds_;
    std::string where_;
};

// The company's taxable sales tax codes by name in capitals, gathered once for all the lines of a
// record. The first code of a name decides, as a search by name finds it first.
std::unordered_set<std::string> TaxableCodes(const Company& company) {
    std::unordered_set<std::string> seen, taxable;
    for (pugi::xml_node entry : company.Root().children("SalesTaxCodeRet")) {
        std::string name = platform::Upper(FullNameOf(entry));
        if (seen.insert(name).second && !name.empty() && ChildText(entry, "IsTaxable") == "true") {
            taxable.insert(std::move(name));
        }
    }
    return taxable;
}

// The header totals after the lines changed, as the package keeps them: the subtotal of the
// lines, the tax on the taxable ones at the record's percentage, and the total (an invoice's
// balance, less what was applied to it).
void RecomputeTotals(const Company& company, const TxnKindRow& row, pugi::xml_node txn) {
    const std::string line_ret = row.LineRet(), group_ret = row.LineGroupRet();
    const std::unordered_set<std::string> taxable_codes = TaxableCodes(company);
    double subtotal = 0, taxable = 0;
    auto add_line = [&](pugi::xml_node line) {
        double amount = ParseNumber(ChildText(line, "Amount")).value_or(0);
        subtotal += amount;
        if (taxable_codes.count(platform::Upper(RefFullName(line, "SalesTaxCodeRef")))) {
            taxable += amount;
        }
    };
    for (pugi::xml_node child : txn.children()) {
        if (line_ret == child.name()) add_line(child);
        if (group_ret == child.name()) {
            for (pugi::xml_node member : child.children(line_ret.c_str())) add_line(member);
        }
    }
    std::span<const std::string_view> order = HeaderOrder(row.Ret());
    SetChildText(txn, "Subtotal", FormatAmount(subtotal), order);
    double tax = ParseNumber(ChildText(txn, "SalesTaxTotal")).value_or(0);
    if (std::optional<double> percent = ParseNumber(ChildText(txn, "SalesTaxPercentage"))) {
        tax = taxable * *percent / 100.0;
        SetChildText(txn, "SalesTaxTotal", FormatAmount(tax), order);
    }
    if (row.kind == TxnKind::Invoice) {
        double applied = ParseNumber(ChildText(txn, "AppliedAmount")).value_or(0);
        SetChildText(txn, "BalanceRemaining", FormatAmount(subtotal + tax + applied), order);
    } else {
        SetChildText(txn, "TotalAmount", FormatAmount(subtotal + tax), order);
    }
}

// The record being built beside the one it replaces (or as a new one): it joins the company
// only by Commit(); a refusal on the way leaves the company as it was.
class NewRecord {
public:
    NewRecord(pugi::xml_node root, const std::string& name, pugi::xml_node after)
        : root_(root),
          node_(after ? root.insert_child_after(name.c_str(), after)
                      : root.append_child(name.c_str())) {}
    ~NewRecord() {
        if (!committed_) root_.remove_child(node_);
    }
    NewRecord(const NewRecord&) = delete;
    NewRecord& operator=(const NewRecord&) = delete;
    pugi::xml_node node() const { return node_; }
    void Commit() { committed_ = true; }

private:
    pugi::xml_node root_;
    pugi::xml_node node_;
    bool committed_ = false;
};

// An add or modify answers with the record and its lines.
Answer RecordAnswer(pugi::xml_node request, pugi::xml_node record, const TxnKindRow& row) {
    Answer answer{OkStatus(), std::nullopt, ProjectionOf(request, &row), {record}};
    answer.projection.include_lines = true;
    return answer;
}

Answer AnswerMod(const TxnKindRow& row, pugi::xml_node request, RequestContext& ctx) {
    std::string mod_name = row.Name("Mod");
    pugi::xml_node mod = request.child(mod_name.c_str());
    if (!mod) Refuse(MissingElementStatus(mod_name));
    std::string txn_id = ChildText(mod, "TxnID");
    pugi::xml_node old = ctx.company.FindTxnNode(row, txn_id);
    if (!old) Refuse(ObjectNotFoundStatus(txn_id));
    std::string edit_sequence = ChildText(mod, "EditSequence");
    if (edit_sequence != ChildText(old, "EditSequence")) {
        Refuse(StaleEditSequenceStatus(edit_sequence));
    }

    RefResolver refs(ctx.company);
    LineWriter writer(row, "Mod", ctx.company, refs);
    bool replaces_lines = false;
    for (pugi::xml_node child : mod.children()) {
        replaces_lines = replaces_lines || writer.IsLineRequest(child.name());
    }

    NewRecord fresh(ctx.company.Root(), row.Ret(), old);
    pugi::xml_node txn = fresh.node();
    LineTarget lines{txn, {}, {}, {}, false};
    std::string line_ret = row.LineRet(), group_ret = row.LineGroupRet();
    for (pugi::xml_node child : old.children()) {
        bool is_line = line_ret == child.name() || group_ret == child.name();
        if (is_line && replaces_lines) {
            lines.keepable.emplace(ChildText(child, "TxnLineID"), child);
            continue;
        }
        pugi::xml_node copy = txn.append_copy(child);
        if (!lines.anchor && std::string_view(child.name()) == "DataExtRet") lines.anchor = copy;
    }
    for (pugi::xml_node field : mod.children()) {
        std::string_view name = field.name();
        if (writer.IsLineRequest(name)) {
            writer.Write(lines, field);
        } else if (name != "TxnID" && name != "EditSequence") {
            ApplyField(txn, field, HeaderOrder(row.Ret()), refs, std::string(row.base));
        }
    }
    if (replaces_lines) RecomputeTotals(ctx.company, row, txn);
    Touch(ctx.company, txn);
    fresh.Commit();
    ctx.company.Root().remove_child(old);
    return RecordAnswer(request, txn, row);
}

std::string NextRefNumber(const Company& company, const TxnKindRow& row) {
    unsigned long long highest = 0;
    std::string ret = row.Ret();
    for (pugi::xml_node txn : company.Root().children(ret.c_str())) {
        std::optional<double> n = ParseNumber(RefNumberOf(txn));
        if (n && *n > static_cast<double>(highest)) highest = static_cast<unsigned long long>(*n);
    }
    return std::to_string(highest + 1);
}

Answer AnswerAdd(const TxnKindRow& row, pugi::xml_node request, RequestContext& ctx) {
    std::string add_name = row.Name("Add");
    pugi::xml_node add = request.child(add_name.c_str());
    if (!add) Refuse(MissingElementStatus(add_name));
    if (!add.child("CustomerRef")) Refuse(MissingElementStatus("CustomerRef"));

    RefResolver refs(ctx.company);
    LineWriter writer(row, "Add", ctx.company, refs);
    std::string ret = row.Ret();
    pugi::xml_node last_of_kind = ctx.company.Root().last_child();
    for (pugi::xml_node txn : ctx.company.Root().children(ret.c_str())) last_of_kind = txn;
    std::string ref_number = NextRefNumber(ctx.company, row);

    NewRecord fresh(ctx.company.Root(), ret, last_of_kind);
    pugi::xml_node txn = fresh.node();
    SetChildText(txn, "TxnID", ctx.company.NewId(), HeaderOrder());
    SetChildText(txn, "TimeCreated", NowText(), HeaderOrder());
    SetChildText(txn, "EditSequence", "0", HeaderOrder());
    SetChildText(txn, "TxnDate", TodayText(), HeaderOrder());
    SetChildText(txn, "RefNumber", ref_number, HeaderOrder());
    LineTarget lines{txn, {}, {}, {}, false};
    for (pugi::xml_node field : add.children()) {
        if (writer.IsLineRequest(field.name())) {
            writer.Write(lines, field);
        } else {
            ApplyField(txn, field, HeaderOrder(row.Ret()), refs, std::string(row.base));
        }
    }
    RecomputeTotals(ctx.company, row, txn);
    Touch(ctx.company, txn);
    fresh.Commit();
    return RecordAnswer(request, txn, row);
}

Answer AnswerDisplay(pugi::xml_node request, pugi::xml_node, RequestContext& ctx) {
    std::string type = ChildText(request, "TxnDisplayModType");
    const TxnKindRow* row = RowByBase(type);
    if (!row) Refuse(InvalidValueStatus(type, "TxnDisplayModType"));
    std::string txn_id = ChildText(request, "TxnID");
    if (!ctx.company.FindTxnNode(*row, txn_id)) Refuse(ObjectNotFoundStatus(txn_id));
    if (ctx.hooks.on_display) ctx.hooks.on_display({row->kind, txn_id});
    return {};
}

}  // namespace

void AddTxnHandlers(HandlerTable& table) {
    for (const TxnKindRow& row : TxnKinds()) {
        QuerySpec spec{{row.Ret()}, "TxnID", &row};
        table[row.Name("QueryRq")] = [spec, &row](pugi::xml_node request, pugi::xml_node,
                                                  RequestContext& ctx) {
            std::vector<pugi::xml_node> candidates = Candidates(ctx.company, spec.ret_names);
            Selector select = [&](pugi::xml_node rq) {
                return SelectTxns(row, candidates, rq, ctx);
            };
            return AnswerQuery(spec, select, request, ctx);
        };
        table[row.Name("ModRq")] = [&row](pugi::xml_node rq, pugi::xml_node, RequestContext& ctx) {
            return AnswerMod(row, rq, ctx);
        };
        table[row.Name("AddRq")] = [&row](pugi::xml_node rq, pugi::xml_node, RequestContext& ctx) {
            return AnswerAdd(row, rq, ctx);
        };
    }
    table["TxnDisplayModRq"] = AnswerDisplay;
}

}  // namespace qbsim
