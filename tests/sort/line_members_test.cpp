// The line members table against the SDK's schema: each member is written where the kind's modify
// line element has it, from the version it names, and every kind the table leaves out lacks it.
#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "platform/sdk/message_sets.h"
#include "services/errors.h"
#include "sort/line_members.h"
#include "txn/txn_kinds.h"

namespace {

// The error number of writing the member on a new line of the kind at the version; 0 when taken.
int32_t WriteOutcome(const sort::LineMember& member, const txn::TxnKindRow& kind, int version) {
    sdk::RequestMsgSet set("US", version / 100, version % 100);
    try {
        sdk::Object& request = *set.Append(kind.mod_request);
        sdk::Object& list = request[kind.mod_line_list];
        list.Append();
        sdk::Object& line = (*list.GetAt(list.Count() - 1))[kind.line_mod];
        sdk::Object& target =
            member.write_inner ? line[member.write][member.write_inner] : line[member.write];
        const std::string_view name = member.write;
        target.SetText(name == "ServiceDate"        ? "2026-03-02"
                       : name == "IsManuallyClosed" ? "true"
                                                    : "1");
        return 0;
    } catch (const std::exception& e) {
        return services::ErrorNumber(e);
    }
}

}  // namespace

TEST(LineMembers, EachIsWrittenWhereTheKindsModifyLineHasItFromItsVersion) {
    for (const sort::LineMember& member : sort::LineMembers()) {
        for (const txn::TxnKindRow& kind : txn::TxnKinds()) {
            SCOPED_TRACE(std::string(member.words) + " on " + std::string(kind.line_mod));
            if (!member.Of(&kind)) {
                EXPECT_EQ(WriteOutcome(member, kind, 700), platform::errnum::MemberNotFound);
                continue;
            }
            EXPECT_EQ(WriteOutcome(member, kind, 700), 0);
            const int since = std::max(member.since, 300);  // every kind's modify is there by 3.0
            EXPECT_EQ(WriteOutcome(member, kind, since), 0);
            if (member.since > 300) {
                const int before = member.since % 100 ? member.since - 1 : member.since - 100;
                EXPECT_EQ(WriteOutcome(member, kind, before),
                          platform::errnum::SdkUnsupportedByVersion);
            }
        }
    }
}
