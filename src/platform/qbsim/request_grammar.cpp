// The simulated package's own description of the qbXML requests it answers, as the package's
// published schema has them: every request and the elements below it, in the order the schema
// requires, with their occurrence, value type, maximum length and the qbXML version each
// appeared in. The package checks every request set against it before it changes anything.
//
//   Name [^since]             an element whose content follows on the indented lines
//   Name [^since] = Other     an element with the content and attributes of Other
//   particles (indented):     Name[:type][occurrence][^since], ( a | b c | ... ) a choice of
//                             sequences, @name:type an attribute (always optional)
//     type        str strN id guid bool int amt price quan pct float date datetime
//                 enum(a,b,...) ref refN (ListID and a FullName of at most N characters);
//                 without a type the element is described by its own entry
//     occurrence  none: exactly once; ? at most once; * any number; + at least once
#include <string_view>

namespace qbsim {

extern const std::string_view kRequestGrammar;

const std::string_view kRequestGrammar = R"(
HostQueryRq ^1.0
  IncludeListMetaData?^13.0
  IncludeRetElement:str50*^4.0
CompanyQueryRq ^1.0
  IncludeRetElement:str50*^4.0
  OwnerID:guid*^2.0
PreferencesQueryRq ^1.1
  IncludeRetElement:str50*^4.0
DataExtDefQueryRq ^2.0
  (OwnerID:guid*^2.0 | AssignToObject:enum(Account,ARRefundCreditCard,Bill,BillPaymentCheck,BillPaymentCreditCard,BuildAssembly,Charge,Check,Company,CreditCardCharge,CreditCardCredit,CreditMemo,Customer,Deposit,Employee,Estimate,InventoryAdjustment,Invoice,Item,ItemReceipt,JournalEntry,OtherName,PurchaseOrder,ReceivePayment,SalesOrder,SalesReceipt,SalesTaxPaymentCheck,Vendor,VendorCredit)*)?
  IncludeRetElement:str50*^4.0
  @metaData:enum(NoMetaData,MetaDataOnly,MetaDataAndResponseData)^4.0
ItemQueryRq
  (ListID:id+ | FullName:str+ | MaxReturned:int? ActiveStatus:enum(ActiveOnly,InactiveOnly,All)? FromModifiedDate:datetime? ToModifiedDate:datetime? (NameFilter | NameRangeFilter)?)?
  IncludeRetElement:str50*^4.0
  OwnerID:guid*^2.0
  @metaData:enum(NoMetaData,MetaDataOnly,MetaDataAndResponseData)^4.0
  @iterator:enum(Start,Continue,Stop)^5.0
  @iteratorID:str^5.0
ItemServiceQueryRq
  (ListID:id+ | FullName:str+ | MaxReturned:int? ActiveStatus:enum(ActiveOnly,InactiveOnly,All)? FromModifiedDate:datetime? ToModifiedDate:datetime? (NameFilter | NameRangeFilter)? ClassFilter?^12.0)?
  IncludeRetElement:str50*^4.0
  OwnerID:guid*^2.0
  @metaData:enum(NoMetaData,MetaDataOnly,MetaDataAndResponseData)^4.0
  @iterator:enum(Start,Continue,Stop)^5.0
  @iteratorID:str^5.0
ItemNonInventoryQueryRq = ItemServiceQueryRq
ItemOtherChargeQueryRq = ItemServiceQueryRq
ItemInventoryQueryRq = ItemServiceQueryRq
ItemInventoryAssemblyQueryRq = ItemServiceQueryRq
ItemFixedAssetQueryRq = ItemServiceQueryRq
ItemSubtotalQueryRq = ItemQueryRq
ItemDiscountQueryRq = ItemServiceQueryRq
ItemPaymentQueryRq = ItemServiceQueryRq
ItemSalesTaxQueryRq = ItemServiceQueryRq
ItemSalesTaxGroupQueryRq = ItemQueryRq
ItemGroupQueryRq = ItemQueryRq
CustomerQueryRq
  (ListID:id+ | FullName:str+ | MaxReturned:int? ActiveStatus:enum(ActiveOnly,InactiveOnly,All)? FromModifiedDate:datetime? ToModifiedDate:datetime? (NameFilter | NameRangeFilter)? TotalBalanceFilter? CurrencyFilter?^8.0 ClassFilter?^12.0)?
  IncludeRetElement:str50*^4.0
  OwnerID:guid*^2.0
  @metaData:enum(NoMetaData,MetaDataOnly,MetaDataAndResponseData)^4.0
  @iterator:enum(Start,Continue,Stop)^5.0
  @iteratorID:str^5.0
SalesTaxCodeQueryRq
  (ListID:id+ | FullName:str+ | MaxReturned:int? ActiveStatus:enum(ActiveOnly,InactiveOnly,All)? FromModifiedDate:datetime? ToModifiedDate:datetime? (NameFilter | NameRangeFilter)?)?
  IncludeRetElement:str50*^4.0
  @metaData:enum(NoMetaData,MetaDataOnly,MetaDataAndResponseData)^4.0
ShipMethodQueryRq = SalesTaxCodeQueryRq
ClassQueryRq = SalesTaxCodeQueryRq
TemplateQueryRq ^3.0
  IncludeRetElement:str50*^4.0
  @metaData:enum(NoMetaData,MetaDataOnly,MetaDataAndResponseData)^4.0
InvoiceQueryRq
  (TxnID:id+ | RefNumber:str+ | RefNumberCaseSensitive:str+^4.0 | MaxReturned:int? (ModifiedDateRangeFilter | TxnDateRangeFilter)? EntityFilter? AccountFilter? (RefNumberFilter | RefNumberRangeFilter)? CurrencyFilter?^8.0 PaidStatus:enum(All,PaidOnly,NotPaidOnly)?)?
  IncludeLineItems:bool?
  IncludeLinkedTxns:bool?
  IncludeRetElement:str50*^4.0
  OwnerID:guid*^3.0
  @metaData:enum(NoMetaData,MetaDataOnly,MetaDataAndResponseData)^4.0
  @iterator:enum(Start,Continue,Stop)^5.0
  @iteratorID:str^5.0
EstimateQueryRq ^1.1
  (TxnID:id+ | RefNumber:str+ | RefNumberCaseSensitive:str+^4.0 | MaxReturned:int? (ModifiedDateRangeFilter | TxnDateRangeFilter)? EntityFilter? AccountFilter? (RefNumberFilter | RefNumberRangeFilter)? CurrencyFilter?^8.0)?
  IncludeLineItems:bool?
  IncludeLinkedTxns:bool?
  IncludeRetElement:str50*^4.0
  OwnerID:guid*^3.0
  @metaData:enum(NoMetaData,MetaDataOnly,MetaDataAndResponseData)^4.0
  @iterator:enum(Start,Continue,Stop)^5.0
  @iteratorID:str^5.0
SalesOrderQueryRq ^2.1
  (TxnID:id+ | RefNumber:str+ | RefNumberCaseSensitive:str+^4.0 | MaxReturned:int? (ModifiedDateRangeFilter | TxnDateRangeFilter)? EntityFilter? (RefNumberFilter | RefNumberRangeFilter)? CurrencyFilter?^8.0)?
  IncludeLineItems:bool?
  IncludeLinkedTxns:bool?
  IncludeRetElement:str50*^4.0
  OwnerID:guid*^3.0
  @metaData:enum(NoMetaData,MetaDataOnly,MetaDataAndResponseData)^4.0
  @iterator:enum(Start,Continue,Stop)^5.0
  @iteratorID:str^5.0
SalesReceiptQueryRq ^1.1
  (TxnID:id+ | RefNumber:str+ | RefNumberCaseSensitive:str+^4.0 | MaxReturned:int? (ModifiedDateRangeFilter | TxnDateRangeFilter)? EntityFilter? AccountFilter? (RefNumberFilter | RefNumberRangeFilter)? CurrencyFilter?^8.0)?
  IncludeLineItems:bool?
  IncludeRetElement:str50*^4.0
  OwnerID:guid*^3.0
  @metaData:enum(NoMetaData,MetaDataOnly,MetaDataAndResponseData)^4.0
  @iterator:enum(Start,Continue,Stop)^5.0
  @iteratorID:str^5.0
InvoiceModRq ^2.1
  InvoiceMod
  IncludeRetElement:str50*^4.0
EstimateModRq ^3.0
  EstimateMod
  IncludeRetElement:str50*^4.0
SalesOrderModRq ^3.0
  SalesOrderMod
  IncludeRetElement:str50*^4.0
SalesReceiptModRq ^3.0
  SalesReceiptMod
  IncludeRetElement:str50*^4.0
InvoiceAddRq
  InvoiceAdd
  IncludeRetElement:str50*^4.0
EstimateAddRq ^1.1
  EstimateAdd
  IncludeRetElement:str50*^4.0
SalesOrderAddRq ^2.1
  SalesOrderAdd
  IncludeRetElement:str50*^4.0
SalesReceiptAddRq ^1.1
  SalesReceiptAdd
  IncludeRetElement:str50*^4.0
TxnDisplayModRq ^3.0
  TxnDisplayModType:enum(Bill,BillPaymentCheck,BillPaymentCreditCard,BuildAssembly,Charge,Check,CreditCardCharge,CreditCardCredit,CreditMemo,Deposit,Estimate,InventoryAdjustment,Invoice,ItemReceipt,JournalEntry,PurchaseOrder,ReceivePayment,SalesOrder,SalesReceipt,SalesTaxPaymentCheck,VendorCredit)
  TxnID:id
DataExtAddRq ^2.0
  DataExtAdd
DataExtModRq ^2.0
  DataExtMod
DataExtDelRq ^2.0
  DataExtDel
IncludeListMetaData
  IncludeMaxCapacity:bool
NameFilter
  MatchCriterion:enum(StartsWith,Contains,EndsWith)
  Name:str
NameRangeFilter
  FromName:str?
  ToName:str?
ClassFilter
  (ListID:id+ | FullName:str+ | ListIDWithChildren:id | FullNameWithChildren:str)
TotalBalanceFilter
  Operator:enum(LessThan,LessThanEqual,Equal,GreaterThan,GreaterThanEqual)
  Amount:amt
CurrencyFilter
  (ListID:id+ | FullName:str64+)
ModifiedDateRangeFilter
  FromModifiedDate:datetime?
  ToModifiedDate:datetime?
TxnDateRangeFilter
  (FromTxnDate:date? ToTxnDate:date? | DateMacro:enum(All,Today,ThisWeek,ThisWeekToDate,ThisMonth,ThisMonthToDate,ThisCalendarQuarter,ThisCalendarQuarterToDate,ThisFiscalQuarter,ThisFiscalQuarterToDate,ThisCalendarYear,ThisCalendarYearToDate,ThisFiscalYear,ThisFiscalYearToDate,Yesterday,LastWeek,LastWeekToDate,LastMonth,LastMonthToDate,LastCalendarQuarter,LastCalendarQuarterToDate,LastFiscalQuarter,LastFiscalQuarterToDate,LastCalendarYear,LastCalendarYearToDate,LastFiscalYear,LastFiscalYearToDate,NextWeek,NextFourWeeks,NextMonth,NextCalendarQuarter,NextCalendarYear,NextFiscalQuarter,NextFiscalYear))
EntityFilter = ClassFilter
AccountFilter = ClassFilter
RefNumberFilter
  MatchCriterion:enum(StartsWith,Contains,EndsWith)
  RefNumber:str
RefNumberRangeFilter
  FromRefNumber:str?
  ToRefNumber:str?
InvoiceMod
  TxnID:id
  EditSequence:str16
  CustomerRef:ref209?
  ClassRef:ref159?
  ARAccountRef:ref159?
  TemplateRef:ref31?
  TxnDate:date?
  RefNumber:str11?
  BillAddress?
  ShipAddress?
  IsPending:bool?
  PONumber:str25?
  TermsRef:ref31?
  DueDate:date?
  SalesRepRef:ref5?
  FOB:str13?
  ShipDate:date?
  ShipMethodRef:ref15?
  ItemSalesTaxRef:ref31?
  Memo:str4095?
  CustomerMsgRef:ref101?
  IsToBePrinted:bool?
  IsToBeEmailed:bool?^6.0
  IsTaxIncluded:bool?^6.0
  CustomerSalesTaxCodeRef:ref3?
  Other:str29?^6.0
  ExchangeRate:float?^8.0
  SetCredit*
  (InvoiceLineMod | InvoiceLineGroupMod)*
EstimateMod
  TxnID:id
  EditSequence:str16
  CustomerRef:ref209?
  ClassRef:ref159?
  TemplateRef:ref31?
  TxnDate:date?
  RefNumber:str11?
  BillAddress?
  ShipAddress?
  IsActive:bool?
  CreateChangeOrder:bool?
  PONumber:str25?
  TermsRef:ref31?
  DueDate:date?
  SalesRepRef:ref5?
  FOB:str13?
  ItemSalesTaxRef:ref31?
  Memo:str4095?
  CustomerMsgRef:ref101?
  IsToBeEmailed:bool?^6.0
  IsTaxIncluded:bool?^6.0
  CustomerSalesTaxCodeRef:ref3?
  Other:str29?^6.0
  ExchangeRate:float?^8.0
  (EstimateLineMod | EstimateLineGroupMod)*
SalesOrderMod
  TxnID:id
  EditSequence:str16
  CustomerRef:ref209?
  ClassRef:ref159?
  TemplateRef:ref31?
  TxnDate:date?
  RefNumber:str11?
  BillAddress?
  ShipAddress?
  PONumber:str25?
  TermsRef:ref31?
  DueDate:date?
  SalesRepRef:ref5?
  FOB:str13?
  ShipDate:date?
  ShipMethodRef:ref15?
  ItemSalesTaxRef:ref31?
  IsManuallyClosed:bool?
  Memo:str4095?
  CustomerMsgRef:ref101?
  IsToBePrinted:bool?
  IsToBeEmailed:bool?^6.0
  IsTaxIncluded:bool?^6.0
  CustomerSalesTaxCodeRef:ref3?
  Other:str29?^6.0
  ExchangeRate:float?^8.0
  (SalesOrderLineMod | SalesOrderLineGroupMod)*
SalesReceiptMod
  TxnID:id
  EditSequence:str16
  CustomerRef:ref209?
  ClassRef:ref159?
  TemplateRef:ref31?
  TxnDate:date?
  RefNumber:str11?
  BillAddress?
  ShipAddress?
  IsPending:bool?
  CheckNumber:str25?
  PaymentMethodRef:ref31?
  DueDate:date?
  SalesRepRef:ref5?
  ShipDate:date?
  ShipMethodRef:ref15?
  FOB:str13?
  ItemSalesTaxRef:ref31?
  Memo:str4095?
  CustomerMsgRef:ref101?
  IsToBePrinted:bool?
  IsToBeEmailed:bool?^6.0
  IsTaxIncluded:bool?^6.0
  CustomerSalesTaxCodeRef:ref3?
  DepositToAccountRef:ref159?
  Other:str29?^6.0
  ExchangeRate:float?^8.0
  (SalesReceiptLineMod | SalesReceiptLineGroupMod)*
InvoiceAdd
  CustomerRef:ref209
  ClassRef:ref159?
  ARAccountRef:ref159?
  TemplateRef:ref31?
  TxnDate:date?
  RefNumber:str11?
  BillAddress?
  ShipAddress?
  IsPending:bool?
  IsFinanceCharge:bool?
  PONumber:str25?
  TermsRef:ref31?
  DueDate:date?
  SalesRepRef:ref5?
  FOB:str13?
  ShipDate:date?
  ShipMethodRef:ref15?
  ItemSalesTaxRef:ref31?
  Memo:str4095?
  CustomerMsgRef:ref101?
  IsToBePrinted:bool?
  IsToBeEmailed:bool?^6.0
  IsTaxIncluded:bool?^6.0
  CustomerSalesTaxCodeRef:ref3?
  Other:str29?^6.0
  ExchangeRate:float?^8.0
  ExternalGUID:guid?^8.0
  LinkToTxnID:id*
  SetCredit*
  (InvoiceLineAdd | InvoiceLineGroupAdd)*
  DiscountLineAdd?
  SalesTaxLineAdd?
  ShippingLineAdd?
  @defMacro:str
EstimateAdd
  CustomerRef:ref209
  ClassRef:ref159?
  TemplateRef:ref31?
  TxnDate:date?
  RefNumber:str11?
  BillAddress?
  ShipAddress?
  IsActive:bool?
  PONumber:str25?
  TermsRef:ref31?
  DueDate:date?
  SalesRepRef:ref5?
  FOB:str13?
  ItemSalesTaxRef:ref31?
  Memo:str4095?
  CustomerMsgRef:ref101?
  IsToBeEmailed:bool?^6.0
  IsTaxIncluded:bool?^6.0
  CustomerSalesTaxCodeRef:ref3?
  Other:str29?^6.0
  ExchangeRate:float?^8.0
  ExternalGUID:guid?^8.0
  (EstimateLineAdd | EstimateLineGroupAdd)+
  @defMacro:str
SalesOrderAdd
  CustomerRef:ref209
  ClassRef:ref159?
  TemplateRef:ref31?
  TxnDate:date?
  RefNumber:str11?
  BillAddress?
  ShipAddress?
  PONumber:str25?
  TermsRef:ref31?
  DueDate:date?
  SalesRepRef:ref5?
  FOB:str13?
  ShipDate:date?
  ShipMethodRef:ref15?
  ItemSalesTaxRef:ref31?
  IsManuallyClosed:bool?
  Memo:str4095?
  CustomerMsgRef:ref101?
  IsToBePrinted:bool?
  IsToBeEmailed:bool?^6.0
  IsTaxIncluded:bool?^6.0
  CustomerSalesTaxCodeRef:ref3?
  Other:str29?^6.0
  ExchangeRate:float?^8.0
  ExternalGUID:guid?^8.0
  (SalesOrderLineAdd | SalesOrderLineGroupAdd)+
  @defMacro:str
SalesReceiptAdd
  CustomerRef:ref209?
  ClassRef:ref159?
  TemplateRef:ref31?
  TxnDate:date?
  RefNumber:str11?
  BillAddress?
  ShipAddress?
  IsPending:bool?
  CheckNumber:str25?
  PaymentMethodRef:ref31?
  DueDate:date?
  SalesRepRef:ref5?
  ShipDate:date?
  ShipMethodRef:ref15?
  FOB:str13?
  ItemSalesTaxRef:ref31?
  Memo:str4095?
  CustomerMsgRef:ref101?
  IsToBePrinted:bool?
  IsToBeEmailed:bool?^6.0
  IsTaxIncluded:bool?^6.0
  CustomerSalesTaxCodeRef:ref3?
  DepositToAccountRef:ref159?
  CreditCardTxnInfo?
  Other:str29?^6.0
  ExchangeRate:float?^8.0
  ExternalGUID:guid?^8.0
  (SalesReceiptLineAdd | SalesReceiptLineGroupAdd)+
  DiscountLineAdd?
  SalesTaxLineAdd?
  ShippingLineAdd?
  @defMacro:str
DataExtAdd
  OwnerID:guid
  DataExtName:str31
  (ListDataExtType:enum(Account,Customer,Employee,Item,OtherName,Vendor) ListObjRef:ref159 | TxnDataExtType:enum(ARRefundCreditCard,Bill,BillPaymentCheck,BillPaymentCreditCard,BuildAssembly,Charge,Check,CreditCardCharge,CreditCardCredit,CreditMemo,Deposit,Estimate,InventoryAdjustment,Invoice,ItemReceipt,JournalEntry,PurchaseOrder,ReceivePayment,SalesOrder,SalesReceipt,SalesTaxPaymentCheck,VendorCredit)^3.0 TxnID:id TxnLineID:id? | OtherDataExtType:enum(Company))
  DataExtValue:str
DataExtMod = DataExtAdd
DataExtDel
  OwnerID:guid
  DataExtName:str31
  (ListDataExtType:enum(Account,Customer,Employee,Item,OtherName,Vendor) ListObjRef:ref159 | TxnDataExtType:enum(ARRefundCreditCard,Bill,BillPaymentCheck,BillPaymentCreditCard,BuildAssembly,Charge,Check,CreditCardCharge,CreditCardCredit,CreditMemo,Deposit,Estimate,InventoryAdjustment,Invoice,ItemReceipt,JournalEntry,PurchaseOrder,ReceivePayment,SalesOrder,SalesReceipt,SalesTaxPaymentCheck,VendorCredit)^3.0 TxnID:id TxnLineID:id? | OtherDataExtType:enum(Company))
BillAddress
  Addr1:str41?
  Addr2:str41?
  Addr3:str41?
  Addr4:str41?
  Addr5:str41?
  City:str31?
  State:str21?
  PostalCode:str13?
  Country:str31?
  Note:str41?
ShipAddress = BillAddress
SetCredit
  CreditTxnID:id
  TxnLineID:id?
  AppliedAmount:amt
  Override:bool?
InvoiceLineMod
  TxnLineID:id
  ItemRef:ref?
  Desc:str4095?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  OverrideUOMSetRef:ref31?^7.0
  (Rate:price | RatePercent:pct | PriceLevelRef:ref31^4.0)?
  ClassRef:ref159?
  Amount:amt?
  TaxAmount:amt?^8.0
  OptionForPriceRuleConflict:enum(Zero,BasePrice)?^13.0
  InventorySiteRef:ref31?^10.0
  InventorySiteLocationRef:ref31?^12.0
  (SerialNumber:str4095?^11.0 | LotNumber:str40?^11.0)?
  ServiceDate:date?
  SalesTaxCodeRef:ref3?
  OverrideItemAccountRef:ref159?
  Other1:str29?^6.0
  Other2:str29?^6.0
InvoiceLineGroupMod
  TxnLineID:id
  ItemGroupRef:ref31?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  OverrideUOMSetRef:ref31?^7.0
  InvoiceLineMod*
EstimateLineMod
  TxnLineID:id
  ItemRef:ref?
  Desc:str4095?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  OverrideUOMSetRef:ref31?^7.0
  (Rate:price | RatePercent:pct)?
  ClassRef:ref159?
  Amount:amt?
  TaxAmount:amt?^8.0
  OptionForPriceRuleConflict:enum(Zero,BasePrice)?^13.0
  InventorySiteRef:ref31?^10.0
  InventorySiteLocationRef:ref31?^12.0
  SalesTaxCodeRef:ref3?
  (MarkupRate:price | MarkupRatePercent:pct | PriceLevelRef:ref31^4.0)?
  Other1:str29?^6.0
  Other2:str29?^6.0
EstimateLineGroupMod
  TxnLineID:id
  ItemGroupRef:ref31?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  OverrideUOMSetRef:ref31?^7.0
  EstimateLineMod*
SalesOrderLineMod
  TxnLineID:id
  ItemRef:ref?
  Desc:str4095?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  OverrideUOMSetRef:ref31?^7.0
  (Rate:price | RatePercent:pct | PriceLevelRef:ref31^4.0)?
  ClassRef:ref159?
  Amount:amt?
  TaxAmount:amt?^8.0
  OptionForPriceRuleConflict:enum(Zero,BasePrice)?^13.0
  InventorySiteRef:ref31?^10.0
  InventorySiteLocationRef:ref31?^12.0
  (SerialNumber:str4095?^11.0 | LotNumber:str40?^11.0)?
  SalesTaxCodeRef:ref3?
  IsManuallyClosed:bool?
  Other1:str29?^6.0
  Other2:str29?^6.0
SalesOrderLineGroupMod
  TxnLineID:id
  ItemGroupRef:ref31?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  OverrideUOMSetRef:ref31?^7.0
  SalesOrderLineMod*
SalesReceiptLineMod = InvoiceLineMod
SalesReceiptLineGroupMod
  TxnLineID:id
  ItemGroupRef:ref31?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  OverrideUOMSetRef:ref31?^7.0
  SalesReceiptLineMod*
InvoiceLineAdd
  ItemRef:ref?
  Desc:str4095?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  (Rate:price | RatePercent:pct | PriceLevelRef:ref31^4.0)?
  ClassRef:ref159?
  Amount:amt?
  TaxAmount:amt?^8.0
  OptionForPriceRuleConflict:enum(Zero,BasePrice)?^13.0
  InventorySiteRef:ref31?^10.0
  InventorySiteLocationRef:ref31?^12.0
  (SerialNumber:str4095?^11.0 | LotNumber:str40?^11.0)?
  ServiceDate:date?
  SalesTaxCodeRef:ref3?
  IsTaxable:bool?
  OverrideItemAccountRef:ref159?
  Other1:str29?^6.0
  Other2:str29?^6.0
  LinkToTxn?
  DataExt*^5.0
  @defMacro:str
InvoiceLineGroupAdd
  ItemGroupRef:ref31
  Desc:str?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  ServiceDate:date?
  InventorySiteRef:ref31?^10.0
  InventorySiteLocationRef:ref31?^12.0
  DataExt*^5.0
DiscountLineAdd
  (Amount:amt | RatePercent:pct)?
  IsTaxable:bool?
  AccountRef:ref159?
SalesTaxLineAdd
  (Amount:amt | RatePercent:pct)?
  AccountRef:ref159?
ShippingLineAdd
  Amount:amt
  AccountRef:ref159?
EstimateLineAdd
  ItemRef:ref?
  Desc:str4095?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  (Rate:price | RatePercent:pct)?
  ClassRef:ref159?
  Amount:amt?
  TaxAmount:amt?^8.0
  OptionForPriceRuleConflict:enum(Zero,BasePrice)?^13.0
  InventorySiteRef:ref31?^10.0
  InventorySiteLocationRef:ref31?^12.0
  SalesTaxCodeRef:ref3?
  (MarkupRate:price | MarkupRatePercent:pct | PriceLevelRef:ref31^4.0)?
  OverrideItemAccountRef:ref159?
  Other1:str29?^6.0
  Other2:str29?^6.0
  DataExt*^5.0
EstimateLineGroupAdd
  ItemGroupRef:ref31
  Desc:str?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  InventorySiteRef:ref31?^10.0
  InventorySiteLocationRef:ref31?^12.0
  DataExt*^5.0
SalesOrderLineAdd
  ItemRef:ref?
  Desc:str4095?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  (Rate:price | RatePercent:pct | PriceLevelRef:ref31^4.0)?
  ClassRef:ref159?
  Amount:amt?
  TaxAmount:amt?^8.0
  OptionForPriceRuleConflict:enum(Zero,BasePrice)?^13.0
  InventorySiteRef:ref31?^10.0
  InventorySiteLocationRef:ref31?^12.0
  (SerialNumber:str4095?^11.0 | LotNumber:str40?^11.0)?
  SalesTaxCodeRef:ref3?
  IsManuallyClosed:bool?
  Other1:str29?^6.0
  Other2:str29?^6.0
  DataExt*^5.0
SalesOrderLineGroupAdd = EstimateLineGroupAdd
CreditCardTxnInfo
  CreditCardTxnInputInfo
  CreditCardTxnResultInfo
SalesReceiptLineAdd
  ItemRef:ref?
  Desc:str4095?
  Quantity:quan?
  UnitOfMeasure:str31?^7.0
  (Rate:price | RatePercent:pct | PriceLevelRef:ref31^4.0)?
  ClassRef:ref159?
  Amount:amt?
  TaxAmount:amt?^8.0
  OptionForPriceRuleConflict:enum(Zero,BasePrice)?^13.0
  InventorySiteRef:ref31?^10.0
  InventorySiteLocationRef:ref31?^12.0
  (SerialNumber:str4095?^11.0 | LotNumber:str40?^11.0)?
  ServiceDate:date?
  SalesTaxCodeRef:ref3?
  IsTaxable:bool?
  OverrideItemAccountRef:ref159?
  Other1:str29?^6.0
  Other2:str29?^6.0
  CreditCardTxnInfo?
  DataExt*^5.0
  @defMacro:str
SalesReceiptLineGroupAdd = InvoiceLineGroupAdd
LinkToTxn
  TxnID:id
  TxnLineID:id
DataExt
  OwnerID:guid
  DataExtName:str31
  DataExtValue:str
CreditCardTxnInputInfo
  CreditCardNumber:str25
  ExpirationMonth:int
  ExpirationYear:int
  NameOnCard:str41
  CreditCardAddress:str41?
  CreditCardPostalCode:str18?
  CommercialCardCode:str24?
  TransactionMode:enum(CardNotPresent,CardPresent)?
  CreditCardTxnType:enum(Authorization,Capture,Charge,Refund,VoiceAuthorization)?
CreditCardTxnResultInfo
  ResultCode:int
  ResultMessage:str60
  CreditCardTransID:str24
  MerchantAccountNumber:str32
  AuthorizationCode:str12?
  AVSStreet:enum(Pass,Fail,NotAvailable)?
  AVSZip:enum(Pass,Fail,NotAvailable)?
  CardSecurityCodeMatch:enum(Pass,Fail,NotAvailable)?
  ReconBatchID:str84?
  PaymentGroupingCode:int?
  PaymentStatus:enum(Unknown,Completed)
  TxnAuthorizationTime:datetime
  TxnAuthorizationStamp:int?
  ClientTransID:str16?
)";

}  // namespace qbsim
