// Every request the SDK layer can build, with every member it knows filled in, must be qbXML the
// package accepts: the strict simulated package checks names, order, content, types and lengths
// independently of the layer's own table, so a fault in either shows here.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "platform/qbsim/request_validator.h"
#include "platform/sdk/message_sets.h"
#include "platform/sdk/schema.h"

using namespace sdk;

namespace {

// A value of the member's type, a text at its greatest length, so a limit above the package's
// shows.
Value Sample(const schema::Member& m) {
    using schema::ValueType;
    switch (m.type) {
        case ValueType::Text:
            return std::string(m.maxLength > 0 ? static_cast<std::size_t>(m.maxLength) : 8, 'x');
        case ValueType::Id:
            return std::string("80000001-1767225600");
        case ValueType::Guid:
            return std::string("0");
        case ValueType::Bool:
            return true;
        case ValueType::Int:
            return 3;
        case ValueType::Enum:  // its first name
            return 0;
        case ValueType::Date:
            return std::string("2026-01-31");
        case ValueType::DateTime:
            return std::string("2026-01-31T10:20:30");
        default:
            return std::string("12.5");
    }
}

// Fills `o` (of spec `m`) completely; every OR takes its alternative number `alternative` modulo
// its count, so running through the alternatives reaches each of them. Returns the largest
// number of alternatives met.
std::size_t Fill(Object& o, const schema::Member& m, std::size_t alternative) {
    using schema::Kind;
    switch (m.kind) {
        case Kind::Value:
            o.SetValue(Sample(m));
            return 1;
        case Kind::ValueList:
            o.Add(Sample(*m.item));
            return 1;
        case Kind::AggregateList:
        case Kind::ChoiceList:
            return Fill(o.Append(), *m.item, alternative);
        case Kind::Choice: {
            const auto& members = m.def->members;
            const schema::Member& chosen = members[alternative % members.size()];
            return std::max(members.size(), Fill(o[chosen.name], chosen, alternative));
        }
        default: {
            std::size_t most = 1;
            for (const schema::Member& c : m.def->members) {
                most = std::max(most, Fill(o[c.name], c, alternative));
            }
            return most;
        }
    }
}

}  // namespace

TEST(SdkWireFormat, EveryRequestWithEveryMemberIsValidQbxml) {
    ASSERT_FALSE(schema::Requests().empty());
    for (const schema::Member* request : schema::Requests()) {
        std::size_t alternatives = 1;
        for (std::size_t alternative = 0; alternative < alternatives; ++alternative) {
            RequestMsgSet set("US", 7, 0);
            alternatives = Fill(*set.Append(request->name), *request, alternative);
            const std::string xml = set.ToXMLString();
            SCOPED_TRACE(xml);
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_pi));
            qbsim::CheckedRequestSet checked;
            try {
                checked = qbsim::CheckRequestSet(doc, 700);
            } catch (const qbsim::RequestDocumentError& e) {
                ADD_FAILURE() << request->name << " alternative " << alternative << ": "
                              << e.what();
                continue;
            }
            ASSERT_EQ(checked.refusals.size(), 1u);
            EXPECT_FALSE(checked.refusals[0]) << request->name << ": "
                                              << checked.refusals[0]->message;
        }
    }
}
