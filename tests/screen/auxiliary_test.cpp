#include <gtest/gtest.h>

#include "qb/item_cache.h"
#include "screen/auxiliary.h"
#include "screen_fixture.h"

using namespace screentest;
using screen::auxiliaryScreen;

class AuxiliaryTest : public ScreenTest {
protected:
    void CacheItem(const std::string& key, int type) {
        qb::ItemX& x = qb::itemX();
        qb::RedimItemArrays(x.ItemXCount == 0, 2000, 1000);
        x.Entries[static_cast<size_t>(x.ItemXCount)].Key = key;
        x.Entries[static_cast<size_t>(x.ItemXCount)].FullName = key;
        x.Entries[static_cast<size_t>(x.ItemXCount++)].Type = type;
    }

    std::vector<std::string> SentKeyStrings() const {
        std::vector<std::string> sent;
        for (const desktop::SentKeys& keys : desk.SendLog()) sent.push_back(keys.keys);
        return sent;
    }
};

TEST_F(AuxiliaryTest, TextsThatBeginWithAButtonCaptionAreDropped) {
    screen::windowSearch().FoundTexts = {"&Save && Close", "Acme Supply", "OK"};
    screen::RemoveThem();  // before the captions are loaded every text stays
    EXPECT_EQ(auxiliaryScreen().RemainingTextCount, 3);

    screen::LoadQBButtonCaptions();
    const auto& captions = auxiliaryScreen().QBButtonCaptions;
    EXPECT_EQ(auxiliaryScreen().QBButtonCaptionCount, 22);
    EXPECT_EQ(captions[13], "TO &BE ");
    EXPECT_EQ(captions[22], "");
    EXPECT_EQ(captions[23], "");
    screen::RemoveThem();
    EXPECT_EQ(auxiliaryScreen().RemainingTextCount, 1);
    EXPECT_EQ(auxiliaryScreen().RemainingTexts[0], "Acme Supply");

    std::vector<std::string> many;
    for (int i = 0; i < 15; ++i) many.push_back("Window " + std::to_string(i));
    screen::windowSearch().FoundTexts = many;
    screen::RemoveThem();  // more than the eleven there is room for at first
    ASSERT_EQ(auxiliaryScreen().RemainingTextCount, 15);
    EXPECT_EQ(auxiliaryScreen().RemainingTexts[14], "Window 14");
}

TEST_F(AuxiliaryTest, CheckItemFindsNumericItemsAndPressesTheTabsOfTheirType) {
    StartPackage();
    PackageInFront();
    CacheItem("1001", qb::ServiceItem);
    CacheItem("2002", qb::GroupItem);
    CacheItem("3003", qb::InventoryItem);
    struct Row {
        const char* item;
        bool found;
    };
    for (const Row& row : {Row{"", false}, Row{"Labor", false}, Row{"9999", false}, Row{"1001", true}}) {
        SCOPED_TRACE(row.item);
        EXPECT_EQ(screen::CheckItem(row.item), row.found);
    }
    EXPECT_TRUE(desk.SendLog().empty());  // the type table is empty: no key

    screen::AuxiliaryScreen& a = auxiliaryScreen();
    a.ItemTypeNames[0] = "grp";
    a.ItemTypeNames[1] = "3";
    a.ItemTypeTabs[1] = 2;
    a.ItemTypeNameCount = 2;
    EXPECT_TRUE(screen::CheckItem("2002"));  // a group item is found like any other
    EXPECT_EQ(services::errorState().whereat, "Do Lines grp");
    EXPECT_TRUE(screen::CheckItem("3003"));
    EXPECT_EQ(services::errorState().whereat, "CheckItem");
    EXPECT_EQ(SentKeyStrings(), (std::vector<std::string>{"{TAB}", "{TAB 3}"}));
}

TEST_F(AuxiliaryTest, ReadScreenLinesReadsTenLinesThroughTheEditWindow) {
    StartPackage();
    PackageInFront();
    screen::ReadScreenLines();
    EXPECT_TRUE(screen::keySending().UseSendMsg);
    const auto& lines = auxiliaryScreen().SplitParts;
    ASSERT_EQ(lines.size(), 11u);
    for (const std::string& line : lines) EXPECT_EQ(line, "");  // no form: no edit window
    const auto sent = SentKeyStrings();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "{DOWN}"), 10);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "^c"), 0);  // window messages type no copy
    EXPECT_GE(clock.TotalSleptMs(), 10 * 800);
}

TEST_F(AuxiliaryTest, GetControlTextReportsTheWindowsAndFocusesChildTwo) {
    const desktop::Hwnd other = OtherProgram("Probe Target");
    const desktop::Hwnd child = desk.AddWindow({.class_name = "Edit", .text = "field", .parent = other,
                                                .control_id = 2, .process_id = 31});
    platform::Control& messages = platform::frmMain().Get("lstMsgs");
    messages.items = {"old line"};
    screen::GetControlText("No Such Window*", 10);
    EXPECT_TRUE(messages.items.empty());

    screen::GetControlText("Probe Target*", 10);
    ASSERT_EQ(messages.items.size(), 3u);
    EXPECT_EQ(messages.items[0].rfind("Found ", 0), 0u);
    EXPECT_EQ(messages.items[2], "Setting focus to child ...");
    EXPECT_EQ(desk.CurrentFocus(), child);
    EXPECT_EQ(auxiliaryScreen().ChildMatchCount, 1);

    OtherProgram("Probe Target Two");  // two windows, the first with its child
    screen::GetControlText("Probe Target*", 10);
    EXPECT_EQ(messages.items.at(0), "Found 2 Windows");
    EXPECT_TRUE(Traced("Get Control Text entered Probe Target*,10"));
}
