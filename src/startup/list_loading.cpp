#include "startup/list_loading.h"

#include "platform/forms.h"
#include "qb/customers.h"
#include "qb/custom_fields.h"
#include "qb/item_cache.h"
#include "qb/item_query.h"
#include "qb/sales_tax_codes.h"
#include "qb/session.h"
#include "qb/template_list.h"
#include "services/errors.h"
#include "services/numeric.h"
#include "services/trace.h"

namespace startup {

namespace {

constexpr const char* PackageName = "QuickBooks\xC2\xAE";

void ClearItemCollections() {
    qb::ItemX& x = qb::itemX();
    for (qb::SdkCollection* coll :
         {&x.AllItemsColl, &x.InventoryItemsColl, &x.NonInventoryItemsColl, &x.ServiceItemsColl,
          &x.GroupItemsColl, &x.SalesTaxItemsColl, &x.SalesTaxGroupItemsColl,
          &x.OtherChargeItemsColl, &x.AssemblyItemsColl})
        services::ClearCollection(*coll);
}

int Switch(const char* name) { return platform::frmMain().Get(name).value; }

const std::string& IterationMax() { return platform::frmMain().Get("lblIterationMax").text; }

}  // namespace

void SplashText(const std::string& text) {
    try {
        platform::Form& splash = platform::frmSplash();
        splash.Get("lblCopyright").text = text;
        splash.Refresh();
    } catch (const std::exception&) {
    }
}

void LoadSortFieldCombos() {
    static const char* const fixed[] = {"",      "Amount", "Item Name", "Item Full Name",
                                        "Desc",  "Class",  "Qty",       "Price",
                                        "Tax Code", "Other1", "Other2"};
    const std::vector<std::string>& custom = qb::customFieldDefs().ItemCFNames;
    for (int i = 0; i < 5; ++i) {
        platform::Control& list = platform::frmMain().Get("cboSortField", i);
        list.items.assign(std::begin(fixed), std::end(fixed));
        list.items.insert(list.items.end(), custom.begin(), custom.end());
    }
}

void ListActiveTemplates(const std::string& splash_text) {
    qb::ResetTemplateNames();
    if (!splash_text.empty()) SplashText(splash_text);
    qb::TemplateQuerySub();
    qb::CopyActiveTemplates();
}

bool LoadOtherForms() {
    platform::frmInternal().Load();
    return false;
}

bool QBInit() {
    return services::Guarded(
        [] {
            ClearItemCollections();
            SplashText(std::string("Opening ") + PackageName);
            qb::QBOpen(2);
            SplashText(std::string("Getting Customer Types from ") + PackageName);
            if (Switch("chkBypassCustomerQuery") != 1) {
                SplashText(std::string("Getting Customers from ") + PackageName);
                services::fnDebug("QB Init Getting All Customers ");
                qb::CustomerQuerySub("", "", "", services::Val(IterationMax()) > 0, IterationMax(),
                                     &qb::customers().CustomerCache);
            } else {
                services::fnDebug("QB Init Bypassed Query Customers ");
                services::ClearCollection(qb::customers().CustomerCache);
            }
            services::fnDebug("QB Init Getting Templates ");
            ListActiveTemplates(std::string("Getting Templates from ") + PackageName);
            SplashText(std::string("Getting Items from ") + PackageName);
            ClearItemCollections();
            qb::ResetItemArrays();
            // The Items.iif switch still has its design value here: the first settings pass does
            // not load it, so an export is read after the load, not instead of this query.
            if (Switch("chkUseItemsIIF") != 1 && Switch("chkBypassItemsQuery") != 1) {
                qb::ItemQueryArgs args{.ActiveStatus = 2,
                                       .ResetCache = true,
                                       .AddToCache = true,
                                       .AllowIterate = services::Val(IterationMax()) > 0,
                                       .MaxReturned = IterationMax()};
                qb::ItemQuerySub(args);
            }
            SplashText("QB Init Complete ");
            qb::SalesTaxCodeTable& codes = qb::salesTaxCodeTable();
            qb::SalesTaxCodeQueryArgs args{.NamesOut = &codes.SalesTaxCodeNames,
                                           .CodeColl = &codes.SalesTaxCodeColl};
            qb::SalesTaxCodeQuerySub(args);
            codes.SalesTaxCodeCount = codes.UpperBound();
            return true;
        },
        [](const std::exception& e) {
            services::RecordError(e, "QB Init");
            services::FatalExit();
            return false;
        });
}

}  // namespace startup
