// Button press feedback and the daily 18:00 reminder on a pinned local clock.
#include "ServicesFixture.h"

#include "engine/scene/Node.h"
#include "engine/services/SettingsStore.h"
#include "services/Utils.h"
#include "support/FakeHost.h"

#include <memory>

namespace {

using engine::ui::TouchEventType;
using services_test::ServicesTest;
using services_test::utcTime;

class ButtonFeedback : public ServicesTest {};

TEST_F(ButtonFeedback, ScaleFollowsThePress) {
    engine::Node* button = engine::Node::create();
    // The amount is taken off the normal scale: 1 - 0.05 = 0.95. A move keeps that value instead
    // of shrinking the node further, and the end of the touch sets it back to 1.
    Utils::touchNodeLikeBtn(button, TouchEventType::BEGAN, 0.05f);
    EXPECT_FLOAT_EQ(button->getScale(), 0.95f);
    Utils::touchNodeLikeBtn(button, TouchEventType::MOVED, 0.05f);
    EXPECT_FLOAT_EQ(button->getScale(), 0.95f);
    Utils::touchNodeLikeBtn(button, TouchEventType::ENDED, 0.05f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    Utils::touchNodeLikeBtn(button, TouchEventType::BEGAN, -0.05f); // the play button grows
    // A cancelled touch restores the scale just as a finished one does. Otherwise a button would
    // stay at 1.05 when the touch is taken away from it.
    Utils::touchNodeLikeBtn(button, TouchEventType::CANCELED, -0.05f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    Utils::touchNodeLikeBtn(nullptr, TouchEventType::BEGAN, 0.05f); // nothing to scale
    EXPECT_EQ(Utils::getMaxLifeRemoveLife(), 10);
}

// The clock is pinned by each test and the host records the calls, so both the delay that was
// asked for and the time that was stored can be checked exactly.
class Reminder : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        host_ = std::make_unique<harness::FakeHost>(false);
        // The signature takes a text and two ints and returns nothing. The tests read these as
        // args[0] to args[2].
        host_->answer("com/kovira/lib/KvNotification", "showNotification", "(Ljava/lang/String;II)V");
        // With no offset local time equals UTC, so the utcTime values can be read as local hours.
        engine::clock::setLocalOffset(0);
    }
    void TearDown() override {
        host_.reset();
        // The offset is shared state and is cleared so that it does not reach other tests.
        engine::clock::clearLocalOffset();
        ServicesTest::TearDown();
    }
    std::vector<harness::FakeHost::Call> notifications() const { return host_->callsTo("showNotification"); }
    // The stored time of the last reminder, as a 32-bit int. Zero means that none was stored.
    int stored() { return engine::SettingsStore::getInstance()->getIntegerForKey("fdsfgfdgrwetgrq", 0); }

    std::unique_ptr<harness::FakeHost> host_;
};

TEST_F(Reminder, ScheduledForTodaysSixPm) {
    engine::clock::pin(utcTime(2026, 3, 10, 17, 59, 59));
    Utils::checkAndSetNotificationOffline();
    const auto calls = notifications();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 3u);
    const std::string text = calls[0].args[0].asString();
    // The text is one of three, so any of them is accepted.
    EXPECT_TRUE(text == "Your pet is missing for you!" || text == "Time to relax with your pet!" ||
                text == "Your pet is waiting for you!")
        << text;
    // The second argument is the delay in seconds: from 17:59:59 to 18:00:00 is 1.
    EXPECT_EQ(calls[0].args[1].asInt(), 1);
    EXPECT_EQ(calls[0].args[2].asInt(), 115789);
    // What is stored is the moment of the reminder, not the moment of the call.
    EXPECT_EQ(stored(), static_cast<int>(utcTime(2026, 3, 10, 18, 0, 0)));
}

TEST_F(Reminder, OncePerDayAndNeverFromSixPm) {
    // Exactly 18:00:00 already counts as too late, so nothing is scheduled for this day.
    engine::clock::pin(utcTime(2026, 3, 10, 18, 0, 0));
    Utils::checkAndSetNotificationOffline();
    EXPECT_TRUE(notifications().empty());

    engine::clock::pin(utcTime(2026, 3, 11, 9, 0, 0));
    Utils::checkAndSetNotificationOffline();
    engine::clock::pin(utcTime(2026, 3, 11, 17, 0, 0));
    Utils::checkAndSetNotificationOffline(); // already scheduled today
    ASSERT_EQ(notifications().size(), 1u);
    // Only the 9:00 call got through, with nine hours left until 18:00.
    EXPECT_EQ(notifications()[0].args[1].asInt(), 9 * 3600);

    engine::clock::pin(utcTime(2026, 3, 12, 8, 0, 0));
    Utils::checkAndSetNotificationOffline();
    // The count includes the reminder of the day before, so a new day added exactly one.
    EXPECT_EQ(notifications().size(), 2u);
}

TEST_F(Reminder, UsesLocalTime) {
    engine::clock::setLocalOffset(7 * 3600);
    engine::clock::pin(utcTime(2026, 3, 10, 10, 0, 0)); // 17:00 local
    Utils::checkAndSetNotificationOffline();
    ASSERT_EQ(notifications().size(), 1u);
    // 17:00 local leaves one hour. Had UTC been used, the delay would be eight hours.
    EXPECT_EQ(notifications()[0].args[1].asInt(), 3600);
    // 18:00 at an offset of seven hours is 11:00 UTC, and that is the value stored.
    EXPECT_EQ(stored(), static_cast<int>(utcTime(2026, 3, 10, 11, 0, 0)));
}

TEST_F(Reminder, KeepsWorkingAfter2038) {
    // This date lies beyond the largest signed 32-bit count of seconds, reached in January 2038,
    // so the stored int wraps round.
    engine::clock::pin(utcTime(2040, 6, 1, 10, 0, 0));
    Utils::checkAndSetNotificationOffline();
    Utils::checkAndSetNotificationOffline(); // the wrapped stored time still reads as today's
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0].args[1].asInt(), 8 * 3600);
    // Both sides are cut to their low 32 bits, because the full time no longer fits into the
    // stored int.
    EXPECT_EQ(static_cast<uint32_t>(stored()),
              static_cast<uint32_t>(static_cast<int64_t>(utcTime(2040, 6, 1, 18, 0, 0))));
    engine::clock::pin(utcTime(2040, 6, 2, 10, 0, 0));
    Utils::checkAndSetNotificationOffline();
    // The wrapped value must not block later days either.
    EXPECT_EQ(notifications().size(), 2u);
}

} // namespace
