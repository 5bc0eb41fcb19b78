#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/runtime_error.h"
#include "qb/item_cache.h"
#include "qb/item_query.h"
#include "qb/session.h"
#include "qb_fixture.h"

using namespace qb;

class ItemQuery : public QbTest {
protected:
    ItemQuery() {
        EXPECT_TRUE(QBOpen(2));
        simulator->ClearLog();
    }

    std::vector<std::string> SentQueries() const { return Sent("ItemQueryRq"); }

    // The start-up's load of every item.
    bool LoadAll(const std::string& batch) {
        platform::frmMain().Get("lblIterationMax").text = batch;
        ItemQueryArgs args{.ResetCache = true, .AddToCache = true, .AllowIterate = true,
                           .MaxReturned = batch};
        return ItemQuerySub(args);
    }

    static constexpr int32_t ItemsInSample = 34;
};

TEST_F(ItemQuery, LoadsEveryItemActiveOrNotInIteratorBatches) {
    EXPECT_TRUE(LoadAll("10"));
    const auto sent = SentQueries();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_NE(sent[0].find("iterator=\"Start\""), std::string::npos);
    EXPECT_NE(sent[0].find("<MaxReturned>10</MaxReturned>"), std::string::npos);
    EXPECT_NE(sent[0].find("<ActiveStatus>All</ActiveStatus>"), std::string::npos);
    EXPECT_NE(sent[0].find("<OwnerID>0</OwnerID>"), std::string::npos);
    EXPECT_NE(sent[1].find("iterator=\"Continue\""), std::string::npos);
    EXPECT_EQ(sent[1].find("<OwnerID>"), std::string::npos);
    EXPECT_EQ(itemX().ItemXCount, ItemsInSample);
    EXPECT_TRUE(Traced("Item Query Sub Exit"));
}

TEST_F(ItemQuery, WithoutIterationEveryItemComesInOneAnswer) {
    EXPECT_TRUE(LoadAll("0"));
    ASSERT_EQ(SentQueries().size(), 1u);
    EXPECT_EQ(SentQueries()[0].find("iterator="), std::string::npos);
    EXPECT_EQ(itemX().ItemXCount, ItemsInSample);
}

TEST_F(ItemQuery, APermissionRefusalIsRetriedOnceWithTheIncludeList) {
    simulator->FailWithStatus("ItemQueryRq", {3260, "Error", "Insufficient permission"});
    EXPECT_TRUE(LoadAll("0"));
    EXPECT_EQ(platform::frmMain().Get("lblCopyright").text, "Retrying for permissions");
    const auto sent = SentQueries();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].find("IncludeRetElement"), std::string::npos);
    EXPECT_NE(sent[1].find("<IncludeRetElement>FullName</IncludeRetElement>"), std::string::npos);
    EXPECT_EQ(itemX().ItemXCount, ItemsInSample);
}

TEST_F(ItemQuery, ASecondRefusalIsShownWhateverTheFilter) {
    simulator->FailWithStatus("ItemQueryRq", {3260, "Error", "Insufficient permission"},
                              qbsim::Repeat::Always);
    platform::frmMain().Choose("optStopOnNone");
    boxes.Expect(platform::box::AnswerYes, "Item Query Status: Code = 3260");
    EXPECT_FALSE(LoadAll("0"));
    EXPECT_TRUE(Traced(" could not be retried from QuickBooks"));
    EXPECT_FALSE(Traced("Item Query Sub Exit"));
}

TEST_F(ItemQuery, NoItemsGivesFalseQuietly) {
    ItemQueryArgs args{.ItemFullName = "No Such Item", .AddToCache = true};
    EXPECT_FALSE(ItemQuerySub(args));
    EXPECT_EQ(itemX().ItemXCount, 0);
    EXPECT_FALSE(Traced("Item Query Sub Exit"));
}

TEST_F(ItemQuery, AVersionWithoutIteratorsLoadsEverythingInOneRequest) {
    QBClose();
    simulator->SetSupportedVersions({"4.0"});
    ASSERT_TRUE(QBOpen(2));
    simulator->ClearLog();
    EXPECT_TRUE(LoadAll("10"));
    ASSERT_EQ(SentQueries().size(), 1u);
    EXPECT_EQ(SentQueries()[0].find("MaxReturned"), std::string::npos);
    EXPECT_EQ(itemX().ItemXCount, ItemsInSample);
}

TEST_F(ItemQuery, AnItemAlreadyCachedIsNotStoredAgain) {
    ASSERT_TRUE(LoadAll("0"));
    std::shared_ptr<const sdk::Object> record;
    ItemQueryArgs again{.ItemFullName = "labor:repair", .ItemRetOut = &record, .AddToCache = true};
    EXPECT_TRUE(ItemQuerySub(again));
    EXPECT_EQ(itemX().ItemXCount, ItemsInSample);
    EXPECT_FALSE(record);
}

TEST_F(ItemQuery, ABatchAnsweredWithStatus500KeepsItsItems) {
    simulator->FailWithStatusLater("ItemQueryRq", {500, "Warn", "Some objects were not found"}, 1,
                                   true);
    EXPECT_TRUE(LoadAll("10"));
    EXPECT_EQ(SentQueries().size(), 4u);  // 34 items, 10 a batch: the batches go on after it
    EXPECT_EQ(itemX().ItemXCount, ItemsInSample);
    EXPECT_TRUE(Traced("Item Query Sub status 500, kept 10 items"));
}

TEST_F(ItemQuery, APermissionRefusalOfALaterBatchStartsTheQueryAgain) {
    simulator->FailWithStatusLater("ItemQueryRq", {3260, "Error", "Insufficient permission"}, 1);
    EXPECT_TRUE(LoadAll("10"));
    const auto sent = SentQueries();
    ASSERT_EQ(sent.size(), 6u);  // a batch, the refused batch, then four batches from the start
    EXPECT_NE(sent[1].find("iterator=\"Continue\""), std::string::npos);
    EXPECT_NE(sent[2].find("iterator=\"Start\""), std::string::npos);
    EXPECT_EQ(sent[2].find("iteratorID"), std::string::npos);  // the refused iteration's id is gone
    EXPECT_NE(sent[2].find("<IncludeRetElement>FullName</IncludeRetElement>"), std::string::npos);
    EXPECT_NE(sent[3].find("iterator=\"Continue\""), std::string::npos);
    // The first batch was stored before the refusal and comes again with the new iteration.
    EXPECT_EQ(itemX().ItemXCount, ItemsInSample + 10);
    EXPECT_TRUE(Traced("Item Query Sub Exit"));
}

TEST_F(ItemQuery, AFailedOpenIsReportedThroughTheHandler) {
    QBClose();
    simulator->FailWithError("HostQueryRq", platform::errnum::InvalidProcedureCall, "lost",
                             qbsim::Repeat::Always);
    boxes.Expect(platform::box::AnswerYes, "QB Open Err=5 lost");
    boxes.Expect(platform::box::AnswerYes, "Item Query Sub Err=91");
    EXPECT_FALSE(LoadAll("10"));
    EXPECT_EQ(itemX().ItemXCount, 0);
}
