#include "sort/line_members.h"

#include "sort/line_keys.h"

namespace sort {

namespace {

using txn::TxnKind;
constexpr KindSet InvoiceAndReceipt = KindBit(TxnKind::Invoice) | KindBit(TxnKind::SalesReceipt);

constexpr LineMember Members[] = {
    {"item", "ItemRef", "FullName", "ItemRef", "FullName", 0, AllKinds, &LineFields::ItemFullName},
    {"amount", "Amount", nullptr, "Amount", nullptr, 0, AllKinds, &LineFields::Amount},
    {"class", "ClassRef", "FullName", "ClassRef", "FullName", 0, AllKinds,
     &LineFields::ClassFullName},
    {"description", "Desc", nullptr, "Desc", nullptr, 0, AllKinds, &LineFields::Desc},
    {"rate", "ORRate", "Rate", "ORRatePriceLevel", "Rate", 0, AllKinds, &LineFields::Rate},
    {"rate percentage", "ORRate", "RatePercent", "ORRatePriceLevel", "RatePercent", 0, AllKinds,
     &LineFields::RatePercent},
    {"quantity", "Quantity", nullptr, "Quantity", nullptr, 0, AllKinds, &LineFields::Quantity},
    {"unit of measure", "UnitOfMeasure", nullptr, "UnitOfMeasure", nullptr, 700, AllKinds,
     &LineFields::UnitOfMeasure},
    {"unit of measure set", "OverrideUOMSetRef", "FullName", "OverrideUOMSetRef", "FullName", 700,
     AllKinds, &LineFields::OverrideUOMSetFullName},
    {"sales tax code", "SalesTaxCodeRef", "FullName", "SalesTaxCodeRef", "FullName", 0, AllKinds,
     &LineFields::SalesTaxCodeFullName},
    {"service date", "ServiceDate", nullptr, "ServiceDate", nullptr, 0, InvoiceAndReceipt,
     &LineFields::ServiceDate},
    {"closed mark", "IsManuallyClosed", nullptr, "IsManuallyClosed", nullptr, 0,
     KindBit(TxnKind::SalesOrder), &LineFields::IsManuallyClosed},
    {"Other1", "Other1", nullptr, "Other1", nullptr, 600, AllKinds, &LineFields::Other1},
    {"Other2", "Other2", nullptr, "Other2", nullptr, 600, AllKinds, &LineFields::Other2},
};

}  // namespace

std::span<const LineMember> LineMembers() {
    return Members;
}

}  // namespace sort
