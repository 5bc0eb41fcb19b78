#include "platform/qbsim/query.h"

#include <cstdio>
#include <unordered_map>

#include "platform/qbsim/qbxml.h"

namespace qbsim {

namespace {

size_t MaxReturned(pugi::xml_node request, size_t otherwise) {
    pugi::xml_node max = request.child("MaxReturned");
    if (!max) return otherwise;
    std::optional<double> n = ParseNumber(max.text().as_string());
    if (!n || *n < 1 || *n != static_cast<double>(static_cast<long long>(*n))) {
        Refuse(InvalidValueStatus(max.text().as_string(), "MaxReturned"));
    }
    return static_cast<size_t>(*n);
}

std::string NewIteratorId(SessionState& session) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "{%08X-51A1-4C00-8000-000000000000}",
                  session.next_iterator++);
    return buffer;
}

Answer ContinueIterator(const QuerySpec& spec, pugi::xml_node request, RequestContext& ctx,
                        bool stop) {
    std::string id = request.attribute("iteratorID").as_string();
    auto it = ctx.session.iterators.find(id);
    if (it == ctx.session.iterators.end() || it->second.request_name != ctx.request_name) {
        Refuse(InvalidIteratorStatus(id));
    }
    IteratorState& state = it->second;
    if (stop) {
        ctx.session.iterators.erase(it);
        return {OkStatus(), IteratorPosition{id, 0}, {}, {}};
    }
    pugi::xml_node start = state.start_request.first_child();
    size_t batch = MaxReturned(request, MaxReturned(start, state.remaining_ids.size()));
    batch = std::min(batch, state.remaining_ids.size());

    std::unordered_map<std::string, pugi::xml_node> by_id;
    for (pugi::xml_node record : Candidates(ctx.company, spec.ret_names)) {
        by_id.emplace(ChildText(record, spec.id_element), record);
    }
    Answer answer{OkStatus(), std::nullopt, ProjectionOf(start, spec.row), {}};
    for (size_t i = 0; i < batch; ++i) {
        auto found = by_id.find(state.remaining_ids[i]);
        if (found != by_id.end()) answer.records.push_back(found->second);
    }
    state.remaining_ids.erase(state.remaining_ids.begin(),
                              state.remaining_ids.begin() + static_cast<long>(batch));
    size_t remaining = state.remaining_ids.size();
    if (remaining == 0) ctx.session.iterators.erase(it);
    answer.iterator = IteratorPosition{id, remaining};
    return answer;
}

}  // namespace

std::vector<pugi::xml_node> Candidates(const Company& company,
                                       const std::vector<std::string>& names) {
    std::vector<pugi::xml_node> records;
    for (pugi::xml_node child : company.Root().children()) {
        for (const std::string& name : names) {
            if (name == child.name()) {
                records.push_back(child);
                break;
            }
        }
    }
    return records;
}

Answer AnswerQuery(const QuerySpec& spec, const Selector& select, pugi::xml_node request,
                   RequestContext& ctx) {
    std::string_view iterator = request.attribute("iterator").as_string();
    if (iterator == "Continue" || iterator == "Stop") {
        return ContinueIterator(spec, request, ctx, iterator == "Stop");
    }
    if (!iterator.empty() && iterator != "Start")
        Refuse(InvalidValueStatus(std::string(iterator), "iterator"));

    Selection selection = select(request);
    size_t limit = MaxReturned(request, selection.records.size());
    Answer answer;
    if (selection.records.empty()) {
        answer.status = NoMatchStatus();
    } else if (!selection.missing.empty()) {
        answer.status = NotAllFoundStatus(selection.missing.front());
    }
    size_t count = std::min(limit, selection.records.size());
    answer.projection = ProjectionOf(request, spec.row);
    answer.records.assign(selection.records.begin(),
                          selection.records.begin() + static_cast<long>(count));

    if (iterator == "Start") {
        std::string id = NewIteratorId(ctx.session);
        size_t remaining = selection.records.size() - count;
        if (remaining > 0) {
            IteratorState& state = ctx.session.iterators[id];
            state.request_name = ctx.request_name;
            state.start_request.append_copy(request);
            for (size_t i = count; i < selection.records.size(); ++i) {
                state.remaining_ids.push_back(ChildText(selection.records[i], spec.id_element));
            }
        }
        answer.iterator = IteratorPosition{id, remaining};
    }
    return answer;
}

std::vector<std::string> ChildTexts(pugi::xml_node request, const char* name) {
    std::vector<std::string> texts;
    for (pugi::xml_node child : request.children(name))
        texts.emplace_back(child.text().as_string());
    return texts;
}

Selection SelectListed(const std::vector<pugi::xml_node>& candidates,
                       const std::vector<std::string>& keys, std::string (*key_of)(pugi::xml_node),
                       bool (*same)(std::string_view, std::string_view)) {
    Selection selection;
    for (const std::string& key : keys) {
        bool found = false;
        for (pugi::xml_node record : candidates) {
            if (same(key, key_of(record))) {
                selection.records.push_back(record);
                found = true;
            }
        }
        if (!found) selection.missing.push_back(key);
    }
    return selection;
}

bool MatchesCriterion(std::string_view criterion, std::string_view value,
                      std::string_view pattern) {
    std::string v = Upper(value);
    std::string p = Upper(pattern);
    if (criterion == "StartsWith") return v.compare(0, p.size(), p) == 0;
    if (criterion == "Contains") return v.find(p) != std::string::npos;
    if (criterion == "EndsWith") {
        return v.size() >= p.size() && v.compare(v.size() - p.size(), p.size(), p) == 0;
    }
    Refuse(InvalidValueStatus(std::string(criterion), "MatchCriterion"));
}

namespace {
template <typename Parse>
Range ReadRange(pugi::xml_node filter, const char* from, const char* to, Parse parse,
                Status (*invalid)(const std::string&, const std::string&)) {
    Range range;
    for (auto [name, end, bound] : {std::tuple{from, false, &range.from}, {to, true, &range.to}}) {
        if (!filter.child(name)) continue;
        std::string text = ChildText(filter, name);
        std::optional<std::string> value = parse(text, end);
        if (!value) Refuse(invalid(text, name));
        *bound = *value;
    }
    return range;
}
}  // namespace

Range DateTimeRange(pugi::xml_node filter, const char* from, const char* to) {
    return ReadRange(filter, from, to, ParseDateTime, InvalidDateStatus);
}

Range DateRange(pugi::xml_node filter, const char* from, const char* to) {
    return ReadRange(
        filter, from, to, [](std::string_view text, bool) { return ParseDate(text); },
        InvalidDateStatus);
}

}  // namespace qbsim
