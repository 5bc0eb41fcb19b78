#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event_pump.h"
#include "platform/message_box.h"

using namespace platform;

TEST(ScriptedMessageBoxes, AnswersInOrderRecordsEveryBoxAndRunsWhileUp) {
    std::vector<std::string> unexpected;
    ScriptedMessageBoxes boxes([&](const std::string& why) { unexpected.push_back(why); });
    bool was_up = false;
    boxes.Expect(box::AnswerNo, "continue").Expect(box::AnswerOk, "", [&] { was_up = true; });

    EXPECT_EQ(boxes.Show({"Do you want to continue?", box::YesNo, "Corvantix INFO"}), box::AnswerNo);
    EXPECT_FALSE(was_up);
    EXPECT_EQ(boxes.Show({"Done", box::Information, std::nullopt}), box::AnswerOk);
    EXPECT_TRUE(was_up);

    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].title, "Corvantix INFO");
    EXPECT_FALSE(boxes.Shown()[1].title.has_value());
    EXPECT_TRUE(unexpected.empty());
    EXPECT_EQ(boxes.Pending(), 0u);
}

TEST(ScriptedMessageBoxes, ReportsBoxesNobodyExpectedOrWithTheWrongPrompt) {
    std::vector<std::string> unexpected;
    ScriptedMessageBoxes boxes([&](const std::string& why) { unexpected.push_back(why); });

    // A Yes/No box nobody expected is answered Yes, so the program goes on and the test fails.
    EXPECT_EQ(boxes.Show({"Surprise", box::YesNo, std::nullopt}), box::AnswerYes);
    boxes.Expect(box::AnswerNo, "terminate");
    EXPECT_EQ(boxes.Show({"Something else", box::OkOnly, std::nullopt}), box::AnswerOk);

    ASSERT_EQ(unexpected.size(), 2u);
    EXPECT_NE(unexpected[0].find("Surprise"), std::string::npos);
    EXPECT_NE(unexpected[1].find("terminate"), std::string::npos);
}

TEST(ScriptedEventPump, RunsInjectedEventsAtTheirPassAndAtEveryPass) {
    ScriptedEventPump pump;
    std::vector<int> seen;
    pump.OnPass(2, [&] { seen.push_back(2); });
    pump.EveryPass([&] { seen.push_back(0); });
    for (int i = 0; i < 3; ++i) pump.DoEvents();
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 0, 0}));
    EXPECT_EQ(pump.Passes(), 3);
}
