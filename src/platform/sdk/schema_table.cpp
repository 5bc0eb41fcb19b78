// The qbXML schema as one table. Members of request-side definitions are listed in the order
// qbXML requires (the writer emits that order whatever the order of the caller's statements);
// response records are read by element name, so their order only documents.
//
//   kinds A B ...             the kinds a block whose header holds {K} is written out for;
//                             {a|b|c|d} in such a block picks the entry of the kind, and a member
//                             line ending in [A B] is kept only for those kinds
//   enum   Name  v0 v1 ...    enumeration; a value's code is its position
//   agg    Name               aggregate element      choice Name   an OR (one alternative)
//   group  Name               members written without an element of their own
//   request Name since [Inner] a request; members before a "-" line go inside <Inner>
//   response Name type [[*]Detail [objecttype]]   a response kind, its type number and its
//                             record (or, with *, its record list)
//   member lines (indented):  name type [since] [kinds]
//     name   "@name" is an attribute; a list's name is its item element followed by "List";
//            "name=Element" writes the member as an element of another name
//     type   str str:N id guid bool int amount price quantity percent date datetime enum:E
//            ref ref:N (a list reference whose FullName holds N characters) or a definition;
//            a leading * makes a list
#include <string_view>

namespace sdk::schema {

extern const std::string_view kSchemaTable;

const std::string_view kSchemaTable = R"(
kinds Invoice Estimate SalesOrder SalesReceipt

enum Iterator             Start Continue Stop
enum MetaData             NoMetaData MetaDataOnly MetaDataAndResponseData
enum ActiveStatus         ActiveOnly InactiveOnly All
enum MatchCriterion       StartsWith Contains EndsWith
enum PaidStatus           All PaidOnly NotPaidOnly
enum DateMacro            All Today ThisWeek ThisWeekToDate ThisMonth ThisMonthToDate ThisCalendarQuarter ThisCalendarQuarterToDate ThisFiscalQuarter ThisFiscalQuarterToDate ThisCalendarYear ThisCalendarYearToDate ThisFiscalYear ThisFiscalYearToDate Yesterday LastWeek LastWeekToDate LastMonth LastMonthToDate LastCalendarQuarter LastCalendarQuarterToDate LastFiscalQuarter LastFiscalQuarterToDate LastCalendarYear LastCalendarYearToDate LastFiscalYear LastFiscalYearToDate NextWeek NextFourWeeks NextMonth NextCalendarQuarter NextCalendarYear NextFiscalQuarter NextFiscalYear
enum TxnDataExtType       ARRefundCreditCard Bill BillPaymentCheck BillPaymentCreditCard BuildAssembly Charge Check CreditCardCharge CreditCardCredit CreditMemo Deposit Estimate InventoryAdjustment Invoice ItemReceipt JournalEntry PurchaseOrder ReceivePayment SalesOrder SalesReceipt SalesTaxPaymentCheck VendorCredit
enum TxnDisplayModTxnType Bill BillPaymentCheck BillPaymentCreditCard BuildAssembly Charge Check CreditCardCharge CreditCardCredit CreditMemo Deposit Estimate InventoryAdjustment Invoice ItemReceipt JournalEntry PurchaseOrder ReceivePayment SalesOrder SalesReceipt SalesTaxPaymentCheck VendorCredit
enum ListDataExtType      Account Customer Employee Item OtherName Vendor
enum AssignToObject       Account ARRefundCreditCard Bill BillPaymentCheck BillPaymentCreditCard BuildAssembly Charge Check Company CreditCardCharge CreditCardCredit CreditMemo Customer Deposit Employee Estimate InventoryAdjustment Invoice Item ItemReceipt JournalEntry OtherName PurchaseOrder ReceivePayment SalesOrder SalesReceipt SalesTaxPaymentCheck Vendor VendorCredit
enum OtherDataExtType     Company
enum DataExtType          AMTTYPE DATETIMETYPE INTTYPE PERCENTTYPE PRICETYPE QUANTYPE STR1024TYPE STR255TYPE
enum PaySalesTax          Monthly Quarterly Annually
enum TemplateType         BuildAssembly CreditMemo Estimate Invoice PackingSlip PurchaseOrder SalesOrder SalesReceipt
enum Operator             LessThan LessThanEqual Equal GreaterThan GreaterThanEqual

# ---- shared pieces ------------------------------------------------------------------------------

agg ListRef
  ListID                  id
  FullName                str:209

agg DataExt
  OwnerID                 guid
  DataExtName             str:31
  DataExtValue            str

agg DataExtRet
  OwnerID                 guid
  DataExtName             str:31
  DataExtType             enum:DataExtType
  DataExtValue            str

agg LinkedTxn
  TxnID                   id
  TxnType                 str
  TxnDate                 date
  RefNumber               str:11
  LinkType                str
  Amount                  amount

# ---- query filters ------------------------------------------------------------------------------
# The filters of a query (ListFilter, InvoiceFilter, ...) are groups: qbXML writes their members
# straight into the query element.

agg NameFilter
  MatchCriterion          enum:MatchCriterion
  Name                    str

agg NameRangeFilter
  FromName                str
  ToName                  str

choice ORNameFilter
  NameFilter              NameFilter
  NameRangeFilter         NameRangeFilter

group ListFilter
  MaxReturned             int
  ActiveStatus            enum:ActiveStatus
  FromModifiedDate        datetime
  ToModifiedDate          datetime
  ORNameFilter            ORNameFilter

choice ORListQuery
  ListIDList              *id
  FullNameList            *str:159
  ListFilter              ListFilter

agg TotalBalanceFilter
  Operator                enum:Operator
  Amount                  amount

group CustomerListFilter
  MaxReturned             int
  ActiveStatus            enum:ActiveStatus
  FromModifiedDate        datetime
  ToModifiedDate          datetime
  ORNameFilter            ORNameFilter
  TotalBalanceFilter      TotalBalanceFilter

choice ORCustomerListQuery
  ListIDList              *id
  FullNameList            *str:209
  CustomerListFilter      CustomerListFilter

agg ModifiedDateRangeFilter
  FromModifiedDate        datetime
  ToModifiedDate          datetime

group TxnDateFilter
  FromTxnDate             date
  ToTxnDate               date

choice ORTxnDateRangeFilter
  TxnDateFilter           TxnDateFilter
  DateMacro               enum:DateMacro

agg TxnDateRangeFilter
  ORTxnDateRangeFilter    ORTxnDateRangeFilter

choice ORDateRangeFilter
  ModifiedDateRangeFilter ModifiedDateRangeFilter
  TxnDateRangeFilter      TxnDateRangeFilter

choice OREntityFilter
  ListIDList              *id
  FullNameList            *str:209
  ListIDWithChildren      id
  FullNameWithChildren    str:209

agg EntityFilter
  OREntityFilter          OREntityFilter

choice ORAccountFilter
  ListIDList              *id
  FullNameList            *str:159
  ListIDWithChildren      id
  FullNameWithChildren    str:159

agg AccountFilter
  ORAccountFilter         ORAccountFilter

agg RefNumberFilter
  MatchCriterion          enum:MatchCriterion
  RefNumber               str:11

agg RefNumberRangeFilter
  FromRefNumber           str:11
  ToRefNumber             str:11

choice ORRefNumberFilter
  RefNumberFilter         RefNumberFilter
  RefNumberRangeFilter    RefNumberRangeFilter

# ---- list requests and records ------------------------------------------------------------------

request HostQueryRq 1.0
  IncludeRetElementList   *str:50    4.0

request CompanyQueryRq 1.0
  IncludeRetElementList   *str:50    4.0
  OwnerIDList             *guid      2.0

request PreferencesQueryRq 1.1
  IncludeRetElementList   *str:50    4.0

choice ORDataExtDefQuery
  OwnerIDList             *guid
  AssignToObjectList      *enum:AssignToObject 4.0

request DataExtDefQueryRq 2.0
  ORDataExtDefQuery       ORDataExtDefQuery
  IncludeRetElementList   *str:50    4.0

request ItemQueryRq 1.0
  @metaData               enum:MetaData  4.0
  @iterator               enum:Iterator  5.0
  @iteratorID             str            5.0
  ORListQuery             ORListQuery
  IncludeRetElementList   *str:50    4.0
  OwnerIDList             *guid      2.0

request CustomerQueryRq 1.0
  @metaData               enum:MetaData  4.0
  @iterator               enum:Iterator  5.0
  @iteratorID             str            5.0
  ORCustomerListQuery     ORCustomerListQuery
  IncludeRetElementList   *str:50    4.0
  OwnerIDList             *guid      2.0

request SalesTaxCodeQueryRq 1.0
  @metaData               enum:MetaData  4.0
  ORListQuery             ORListQuery
  IncludeRetElementList   *str:50    4.0

request TemplateQueryRq 3.0
  @metaData               enum:MetaData  4.0
  IncludeRetElementList   *str:50    4.0

agg HostRet
  ProductName             str
  MajorVersion            str
  MinorVersion            str
  Country                 str
  SupportedQBXMLVersionList *str
  IsAutomaticLogin        bool
  QBFileMode              str

agg CompanyRet
  IsSampleCompany         bool
  CompanyName             str
  LegalCompanyName        str
  Phone                   str
  Fax                     str
  Email                   str
  CompanyWebSite          str
  FirstMonthFiscalYear    str
  FirstMonthIncomeTaxYear str
  CompanyType             str
  EIN                     str
  SSN                     str
  TaxForm                 str
  DataExtRetList          *DataExtRet

agg AccountingPreferences
  IsUsingAccountNumbers   bool
  IsRequiringAccounts     bool
  IsUsingClassTracking    bool
  IsUsingAuditTrail       bool
  IsAssigningJournalEntryNumbers bool
  ClosingDate             date

agg SalesTaxPreferences
  DefaultItemSalesTaxRef  ref:31
  PaySalesTax             enum:PaySalesTax
  DefaultTaxableSalesTaxCodeRef ref:3
  DefaultNonTaxableSalesTaxCodeRef ref:3

agg PreferencesRet
  AccountingPreferences   AccountingPreferences
  SalesTaxPreferences     SalesTaxPreferences

agg DataExtDefRet
  OwnerID                 guid
  DataExtID               int
  DataExtName             str:31
  DataExtType             enum:DataExtType
  AssignToObjectList      *str
  DataExtListRequire      bool
  DataExtTxnRequire       bool
  DataExtFormatString     str

# The members every list record starts with, and those of a record that may sit below a parent.
group ListRecord
  ListID                  id
  TimeCreated             datetime
  TimeModified            datetime
  EditSequence            str:16
  Name                    str:41
  IsActive                bool

group SubRecord
  FullName                str:209
  ParentRef               ref
  Sublevel                int

agg CustomerRet
  Record                  ListRecord
  Tree                    SubRecord
  CompanyName             str:41
  FirstName               str:25
  LastName                str:25
  Phone                   str:21
  Email                   str:1023
  Balance                 amount
  TotalBalance            amount
  SalesTaxCodeRef         ref:3
  ItemSalesTaxRef         ref:31
  JobStatus               str
  Notes                   str
  DataExtRetList          *DataExtRet

agg SalesTaxCodeRet
  Record                  ListRecord
  IsTaxable               bool
  Desc                    str:31
  ItemPurchaseTaxRef      ref:31
  ItemSalesTaxRef         ref:31

agg TemplateRet
  Record                  ListRecord
  TemplateType            enum:TemplateType

choice ORPrice
  Price                   price
  PricePercent            percent

agg SalesOrPurchase
  Desc                    str:4095
  ORPrice                 ORPrice
  AccountRef              ref:159

agg SalesAndPurchase
  SalesDesc               str:4095
  SalesPrice              price
  IncomeAccountRef        ref:159
  PurchaseDesc            str:4095
  PurchaseCost            price
  ExpenseAccountRef       ref:159
  PrefVendorRef           ref:41

choice ORSalesPurchase
  SalesOrPurchase         SalesOrPurchase
  SalesAndPurchase        SalesAndPurchase

agg ItemServiceRet
  Record                  ListRecord
  Tree                    SubRecord
  UnitOfMeasureSetRef     ref:31
  SalesTaxCodeRef         ref:3
  ORSalesPurchase         ORSalesPurchase
  DataExtRetList          *DataExtRet

agg ItemNonInventoryRet
  Record                  ListRecord
  Tree                    SubRecord
  ManufacturerPartNumber  str:31
  UnitOfMeasureSetRef     ref:31
  SalesTaxCodeRef         ref:3
  ORSalesPurchase         ORSalesPurchase
  DataExtRetList          *DataExtRet

agg ItemOtherChargeRet
  Record                  ListRecord
  Tree                    SubRecord
  SalesTaxCodeRef         ref:3
  ORSalesPurchase         ORSalesPurchase
  SpecialItemType         str
  DataExtRetList          *DataExtRet

group InventoryRecord
  ManufacturerPartNumber  str:31
  UnitOfMeasureSetRef     ref:31
  SalesTaxCodeRef         ref:3
  SalesDesc               str:4095
  SalesPrice              price
  IncomeAccountRef        ref:159
  PurchaseDesc            str:4095
  PurchaseCost            price
  COGSAccountRef          ref:159
  PrefVendorRef           ref:41
  AssetAccountRef         ref:159
  QuantityOnHand          quantity
  AverageCost             price
  QuantityOnOrder         quantity
  QuantityOnSalesOrder    quantity

agg ItemInventoryRet
  Record                  ListRecord
  Tree                    SubRecord
  Inventory               InventoryRecord
  ReorderPoint            quantity
  DataExtRetList          *DataExtRet

agg ItemInventoryAssemblyLine
  ItemInventoryRef        ref:159
  Quantity                quantity

agg ItemInventoryAssemblyRet
  Record                  ListRecord
  Tree                    SubRecord
  Inventory               InventoryRecord
  BuildPoint              quantity
  ItemInventoryAssemblyLineList *ItemInventoryAssemblyLine
  DataExtRetList          *DataExtRet

agg ItemFixedAssetRet
  Record                  ListRecord
  AcquiredAs              str
  PurchaseDesc            str:50
  PurchaseDate            date
  PurchaseCost            price
  VendorOrPayeeName       str:50
  AssetAccountRef         ref:159
  DataExtRetList          *DataExtRet

agg ItemSubtotalRet
  Record                  ListRecord
  ItemDesc                str:4095
  SpecialItemType         str
  DataExtRetList          *DataExtRet

choice ORDiscountRate
  DiscountRate            price
  DiscountRatePercent     percent

agg ItemDiscountRet
  Record                  ListRecord
  Tree                    SubRecord
  ItemDesc                str:4095
  SalesTaxCodeRef         ref:3
  ORDiscountRate          ORDiscountRate
  AccountRef              ref:159
  DataExtRetList          *DataExtRet

agg ItemPaymentRet
  Record                  ListRecord
  ItemDesc                str:4095
  DepositToAccountRef     ref:159
  PaymentMethodRef        ref:31
  DataExtRetList          *DataExtRet

agg ItemSalesTaxRet
  Record                  ListRecord
  ItemDesc                str:4095
  TaxRate                 percent
  TaxVendorRef            ref:41
  DataExtRetList          *DataExtRet

agg ItemSalesTaxGroupRet
  Record                  ListRecord
  ItemDesc                str:4095
  ItemSalesTaxRefList     *ref:31
  DataExtRetList          *DataExtRet

agg ItemGroupLine
  ItemRef                 ref:159
  Quantity                quantity
  UnitOfMeasure           str:31

agg ItemGroupRet
  Record                  ListRecord
  ItemDesc                str:4095
  UnitOfMeasureSetRef     ref:31
  IsPrintItemsInGroup     bool
  SpecialItemType         str
  ItemGroupLineList       *ItemGroupLine
  DataExtRetList          *DataExtRet

# The alternatives in the order of the program's item type codes (0 service ... 11 group).
choice ORItemRet
  ItemServiceRet          ItemServiceRet
  ItemNonInventoryRet     ItemNonInventoryRet
  ItemOtherChargeRet      ItemOtherChargeRet
  ItemInventoryRet        ItemInventoryRet
  ItemInventoryAssemblyRet ItemInventoryAssemblyRet
  ItemFixedAssetRet       ItemFixedAssetRet
  ItemSubtotalRet         ItemSubtotalRet
  ItemDiscountRet         ItemDiscountRet
  ItemPaymentRet          ItemPaymentRet
  ItemSalesTaxRet         ItemSalesTaxRet
  ItemSalesTaxGroupRet    ItemSalesTaxGroupRet
  ItemGroupRet            ItemGroupRet

# ---- sales transactions: queries, records, modify requests ------------------------------------

choice ORRate
  Rate                    price
  RatePercent             percent

choice ORRatePriceLevel
  Rate                    price
  RatePercent             percent
  PriceLevelRef           ref:31     4.0

group {K}Filter
  MaxReturned             int
  ORDateRangeFilter       ORDateRangeFilter
  EntityFilter            EntityFilter
  AccountFilter           AccountFilter              [Invoice SalesReceipt]
  ORRefNumberFilter       ORRefNumberFilter
  PaidStatus              enum:PaidStatus            [Invoice]

choice OR{K}Query
  TxnIDList               *id
  RefNumberList           *str:11
  RefNumberCaseSensitiveList *str:11 4.0
  {K}Filter               {K}Filter

request {K}QueryRq {1.0|1.1|2.1|1.1}
  @metaData               enum:MetaData  4.0
  @iterator               enum:Iterator  5.0
  @iteratorID             str            5.0
  OR{K}Query              OR{K}Query
  IncludeLineItems        bool
  IncludeLinkedTxns       bool                       [Invoice Estimate SalesOrder]
  IncludeRetElementList   *str:50    4.0
  OwnerIDList             *guid      3.0

group TxnRecord
  TxnID                   id
  TimeCreated             datetime
  TimeModified            datetime
  EditSequence            str:16
  TxnNumber               int

agg {K}LineRet
  TxnLineID               id
  ItemRef                 ref:159
  Desc                    str:4095
  Quantity                quantity
  UnitOfMeasure           str:31
  OverrideUOMSetRef       ref:31
  ORRate                  ORRate
  ClassRef                ref:159
  Amount                  amount
  ServiceDate             date                       [Invoice SalesReceipt]
  SalesTaxCodeRef         ref:3
  Invoiced                quantity                   [SalesOrder]
  IsManuallyClosed        bool                       [SalesOrder]
  Other1                  str:29
  Other2                  str:29
  DataExtRetList          *DataExtRet

agg {K}LineGroupRet
  TxnLineID               id
  ItemGroupRef            ref:31
  Desc                    str:4095
  Quantity                quantity
  UnitOfMeasure           str:31
  OverrideUOMSetRef       ref:31
  IsPrintItemsInGroup     bool
  TotalAmount             amount
  {K}LineRetList          *{K}LineRet
  DataExtRetList          *DataExtRet

choice OR{K}LineRet
  {K}LineRet              {K}LineRet
  {K}LineGroupRet         {K}LineGroupRet

# The header a transaction record carries and a modify request may change, in qbXML order.
group {K}Header
  CustomerRef             ref:209
  ClassRef                ref:159
  ARAccountRef            ref:159                    [Invoice]
  TemplateRef             ref:31
  TxnDate                 date
  RefNumber               str:11
  IsPending               bool                       [Invoice SalesReceipt]
  IsActive                bool                       [Estimate]
  CheckNumber             str:25                     [SalesReceipt]
  PaymentMethodRef        ref:31                     [SalesReceipt]
  PONumber                str:25                     [Invoice Estimate SalesOrder]
  TermsRef                ref:31                     [Invoice Estimate SalesOrder]
  DueDate                 date
  SalesRepRef             ref:5
  FOB                     str:13                     [Invoice Estimate SalesOrder]
  ShipDate                date                       [Invoice SalesOrder SalesReceipt]
  ShipMethodRef           ref:15                     [Invoice SalesOrder SalesReceipt]
  FOB                     str:13                     [SalesReceipt]
  ItemSalesTaxRef         ref:31
  IsManuallyClosed        bool                       [SalesOrder]
  Memo                    str:4095
  CustomerMsgRef          ref:101
  IsToBePrinted           bool                       [Invoice SalesOrder SalesReceipt]
  IsToBeEmailed           bool       6.0
  IsTaxIncluded           bool       6.0
  CustomerSalesTaxCodeRef ref:3
  DepositToAccountRef     ref:159                    [SalesReceipt]
  Other                   str:29     6.0

agg {K}Ret
  Record                  TxnRecord
  Header                  {K}Header
  Subtotal                amount
  SalesTaxPercentage      percent
  SalesTaxTotal           amount
  TotalAmount             amount                     [Estimate SalesOrder SalesReceipt]
  AppliedAmount           amount                     [Invoice]
  BalanceRemaining        amount                     [Invoice]
  IsPaid                  bool                       [Invoice]
  IsFullyInvoiced         bool                       [SalesOrder]
  LinkedTxnList           *LinkedTxn                 [Invoice Estimate SalesOrder]
  OR{K}LineRetList        *OR{K}LineRet
  DataExtRetList          *DataExtRet

agg {K}LineMod
  TxnLineID               id
  ItemRef                 ref:159
  Desc                    str:4095
  Quantity                quantity
  UnitOfMeasure           str:31     7.0
  OverrideUOMSetRef       ref:31     7.0
  ORRatePriceLevel        {ORRatePriceLevel|ORRate|ORRatePriceLevel|ORRatePriceLevel}
  ClassRef                ref:159
  Amount                  amount
  ServiceDate             date                       [Invoice SalesReceipt]
  SalesTaxCodeRef         ref:3
  PriceLevelRef           ref:31     4.0             [Estimate]
  IsManuallyClosed        bool                       [SalesOrder]
  OverrideItemAccountRef  ref:159                    [Invoice SalesReceipt]
  Other1                  str:29     6.0
  Other2                  str:29     6.0

agg {K}LineGroupMod
  TxnLineID               id
  ItemGroupRef            ref:31
  Quantity                quantity
  UnitOfMeasure           str:31     7.0
  OverrideUOMSetRef       ref:31     7.0
  {K}LineModList          *{K}LineMod

choice OR{K}LineMod
  {K}LineMod              {K}LineMod
  {K}LineGroupMod         {K}LineGroupMod

request {K}ModRq {2.1|3.0|3.0|3.0} {K}Mod
  TxnID                   id
  EditSequence            str:16
  Header                  {K}Header
  OR{K}LineModList        *OR{K}LineMod
  -
  IncludeRetElementList   *str:50    4.0

# ---- the invoice add, built only to learn whether lines take custom fields ---------------------

agg InvoiceLineAdd
  ItemRef                 ref:159
  Desc                    str:4095
  Quantity                quantity
  UnitOfMeasure           str:31     7.0
  ORRatePriceLevel        ORRatePriceLevel
  ClassRef                ref:159
  Amount                  amount
  ServiceDate             date
  SalesTaxCodeRef         ref:3
  OverrideItemAccountRef  ref:159
  Other1                  str:29     6.0
  Other2                  str:29     6.0
  DataExtList             *DataExt   5.0

agg InvoiceLineGroupAdd
  ItemGroupRef            ref:31
  Quantity                quantity
  UnitOfMeasure           str:31     7.0
  DataExtList             *DataExt   5.0

choice ORInvoiceLineAdd
  InvoiceLineAdd          InvoiceLineAdd
  InvoiceLineGroupAdd     InvoiceLineGroupAdd

request InvoiceAddRq 1.0 InvoiceAdd
  CustomerRef             ref:209
  ClassRef                ref:159
  ARAccountRef            ref:159
  TemplateRef             ref:31
  TxnDate                 date
  RefNumber               str:11
  IsPending               bool
  PONumber                str:25
  TermsRef                ref:31
  DueDate                 date
  SalesRepRef             ref:5
  FOB                     str:13
  ShipDate                date
  ShipMethodRef           ref:15
  ItemSalesTaxRef         ref:31
  Memo                    str:4095
  CustomerMsgRef          ref:101
  IsToBePrinted           bool
  IsToBeEmailed           bool       6.0
  IsTaxIncluded           bool       6.0
  CustomerSalesTaxCodeRef ref:3
  Other                   str:29     6.0
  ORInvoiceLineAddList    *ORInvoiceLineAdd
  -
  IncludeRetElementList   *str:50    4.0

# ---- display and custom fields ------------------------------------------------------------------

request TxnDisplayModRq 3.0
  TxnDisplayModTxnType=TxnDisplayModType enum:TxnDisplayModTxnType
  TxnID                   id

group ListDataExt
  ListDataExtType         enum:ListDataExtType
  ListObjRef              ref:159

group TxnDataExt
  TxnDataExtType          enum:TxnDataExtType
  TxnID                   id
  TxnLineID               id

choice ORListTxnWithMacro
  ListDataExt             ListDataExt
  TxnDataExtWithMacro     TxnDataExt 3.0
  OtherDataExtType        enum:OtherDataExtType

choice ORListTxn
  ListDataExt             ListDataExt
  TxnDataExt              TxnDataExt 3.0
  OtherDataExtType        enum:OtherDataExtType

request DataExtAddRq 2.0 DataExtAdd
  OwnerID                 guid
  DataExtName             str:31
  ORListTxnWithMacro      ORListTxnWithMacro
  DataExtValue            str

request DataExtModRq 2.0 DataExtMod
  OwnerID                 guid
  DataExtName             str:31
  ORListTxn               ORListTxn
  DataExtValue            str

request DataExtDelRq 2.0 DataExtDel
  OwnerID                 guid
  DataExtName             str:31
  ORListTxn               ORListTxn

agg DataExtDelRet
  OwnerID                 guid
  DataExtName             str:31
  ORListTxn               ORListTxn
  TimeDeleted             datetime

# ---- response kinds and the type numbers callers compare ---------------------------------------

response HostQueryRs          1094 HostRet
response CompanyQueryRs       1077 CompanyRet
response PreferencesQueryRs   1106 PreferencesRet
response DataExtDefQueryRs    1127 *DataExtDefRet 594
response ItemQueryRs          1099 *ORItemRet
response CustomerQueryRs      1066 *CustomerRet
response SalesTaxCodeQueryRs  1150 *SalesTaxCodeRet
response TemplateQueryRs      1166 *TemplateRet
response InvoiceAddRs         1086 InvoiceRet
response InvoiceQueryRs       1088 *InvoiceRet
response InvoiceModRs         1157 InvoiceRet
response EstimateQueryRs      1104 *EstimateRet
response EstimateModRs        1171 EstimateRet
response SalesOrderQueryRs    1155 *SalesOrderRet
response SalesOrderModRs      1161 SalesOrderRet
response SalesReceiptQueryRs  1043 *SalesReceiptRet
response SalesReceiptModRs    1394 SalesReceiptRet
response TxnDisplayModRs      1187
response DataExtAddRs         1120 DataExtRet
response DataExtModRs         1125 DataExtRet
response DataExtDelRs         1123 DataExtDelRet
)";

}  // namespace sdk::schema
