#pragma once
// The members of a plain line that a Sort carries from the old line to the new one that takes
// its place: where each is read on a returned line, where it is written on a new line, the qbXML
// version from which the kind's modify line element takes it, and the kinds whose lines have it.
// The reading and the writing both walk this one table, so a member can never be read and then
// left behind.
//
// What a line record holds that is not in the table stays with the package: its TxnLineID (a new
// line gets a new one), a sales order line's invoiced quantity (the package counts it), and the
// custom fields, which are carried over after the rewrite by their own requests.
#include <span>
#include <string>
#include <string_view>

#include "platform/sdk/object.h"
#include "platform/sdk/schema.h"
#include "txn/txn_kinds.h"

namespace sort {

struct LineFields;

// A set of transaction kinds, one bit per txn::TxnKind.
using KindSet = unsigned;
constexpr KindSet KindBit(txn::TxnKind kind) {
    return 1u << static_cast<unsigned>(kind);
}
inline constexpr KindSet AllKinds = 0xF;

struct LineMember {
    const char* words;       // what the member is, in the user's words
    const char* read;        // on the returned line
    const char* read_inner;  // nullptr: the member itself; else the value inside it
    const char* write;       // on the new line
    const char* write_inner;
    sdk::schema::Version since;  // of the modify line element's member
    KindSet kinds;
    std::string_view LineFields::*field;

    bool Of(const txn::TxnKindRow* kind) const { return !kind || (kinds & KindBit(kind->kind)); }
};

// The carried members, in the order a new line's members are set.
std::span<const LineMember> LineMembers();

// A member's names on one side, each keeping its route from line to line.
struct LineMemberNames {
    LineMemberNames(const char* member, const char* inner)
        : member(member), inner(inner ? inner : "") {}
    sdk::MemberName member;
    sdk::MemberName inner;  // "": the member itself
};

}  // namespace sort
