#pragma once
// The sort engine's error handling, shared by its two halves: a step that asks an SDK object for a
// member the transaction's kind does not have is skipped (the value stays empty) and the run goes
// on; any other failure is reported with the continue-or-terminate question and ends the run
// (services::ProcedureEnded, which the run's entries catch).
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime_error.h"
#include "services/errors.h"

namespace sort {

// Sets the breadcrumb that error reports and trace lines end with (services::ErrorState::whereat)
// over its own buffer, which holds a run's breadcrumbs once it has held the longest: the sort
// engine moves it on several times for every line.
inline void SetBreadcrumb(std::string& whereat, std::string_view words) {
    whereat.resize(words.size());
    std::memcpy(whereat.data(), words.data(), words.size());
}

// The words the sort engine's error messages begin with; the transaction run has its own.
inline constexpr const char* SortEngineWords = "Do Back Ground Taxes Etc";

// Reports a failure that ends the run: "<words> Err=" with its number and description, and the
// continue-or-terminate question (No ends the program).
void ReportSortFailure(const std::exception& e, const char* words = SortEngineWords);

// Runs one step; true when it ran to its end, false when it was skipped.
template <class Step>
bool SortStep(Step&& step, const char* words = SortEngineWords) {
    return services::GuardedStep(words, platform::errnum::MemberNotFound, std::forward<Step>(step),
                                 [](const std::exception&) { services::PromptExit("INFO"); });
}

// Steps over the members of a transaction's lines that a run reads or writes, one step per
// member: `step` gets each member of `members`, which have a bool `absent`. A member that one
// line lacks because the kind does not have it is missing from every line of the kind, so after
// its first skip it leaves the list (the others keep their order) and is not asked for again.
template <class Member, class Step>
void RunMemberSteps(std::vector<Member>& members, Step&& step) {
    bool skipped = false;
    for (Member& member : members)
        if (!SortStep([&] { step(member); })) member.absent = skipped = true;
    if (skipped) std::erase_if(members, [](const Member& member) { return member.absent; });
}

}  // namespace sort
