/*
 * Gives press feedback by scaling nodes and schedules the 18:00 reminder. The reminder's due time
 * is kept in the settings store, and each check compares it with the clock to tell whether today's
 * reminder is already set.
 */
#include "services/Utils.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/services/SettingsStore.h"
#include "platform/KvPlatform.h"

#include <cstdint>
#include <random>

const char* const Utils::kToastName = "Node_Toast";

namespace {

const char* const kReminderKey = "fdsfgfdgrwetgrq";
const int kReminderTime = 64800; // 18:00:00 local, in seconds after midnight
const int kReminderId = 115789;

// The stored 32-bit reminder time, read as the 64-bit time nearest to now with the
// same low 32 bits (the stored form wraps in 2038). 0 means never scheduled.
int64_t storedReminder(int64_t now) {
    const int32_t stored = engine::SettingsStore::getInstance()->getIntegerForKey(kReminderKey, 0);
    if (stored == 0) return 0;
    // Unsigned subtraction wraps cleanly and the signed cast makes it a distance. With now at
    // 2147483600, a due time of 2147483700 is stored as -2147483596; the difference is still 100.
    const int32_t delta = static_cast<int32_t>(static_cast<uint32_t>(stored) - static_cast<uint32_t>(now));
    return now + delta;
}

} // namespace

void Utils::touchNodeLikeBtn(engine::Ref* sender, engine::ui::TouchEventType event, float amount) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // The change is relative, so press and release must use the same amount: 1.0 less 0.1 is 0.9,
    // then 1.0 again. Other events leave the scale as it is.
    float scale = node->getScale();
    if (event == engine::ui::TouchEventType::ENDED || event == engine::ui::TouchEventType::CANCELED) {
        scale += amount;
    } else if (event == engine::ui::TouchEventType::BEGAN) {
        scale -= amount;
    }
    node->setScale(scale);
}

void Utils::touchNodeLikeButton(engine::Node*, engine::ui::TouchEventType, float) {}

void Utils::checkAndSetNotificationOffline() {
    const int64_t now = engine::clock::now();
    const std::tm local = engine::clock::local(static_cast<std::time_t>(now));
    const int64_t s = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // At 17:59:59 s is 64799 and still passes; 64800 does not. A stored time not yet past means
    // today's reminder is set.
    if (s > kReminderTime - 1 || storedReminder(now) >= now) return;

    static const char* const texts[] = {"Your pet is missing for you!", "Time to relax with your pet!",
                                        "Your pet is waiting for you!"};
    // Both ends are included, so subtracting 1 gives the indexes 0 to 2.
    std::uniform_int_distribution<int> pick(1, 3);
    const char* text = texts[pick(engine::random::engine()) - 1];
    // At 17:00:00 s is 61200, which makes the delay 3600 seconds.
    KvPlatform::getInstance()->showNotification(text, static_cast<int>(kReminderTime - s), kReminderId);
    // Epoch seconds of today's 18:00, kept in the store's 32-bit form.
    const int64_t due = now - s + kReminderTime;
    engine::SettingsStore::getInstance()->setIntegerForKey(kReminderKey,
                                                           static_cast<int32_t>(static_cast<uint32_t>(due)));
}
