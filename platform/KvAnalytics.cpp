/*
 * Packs analytics calls into value maps and hands them to the message bridge, one message per call
 * that sends anything. It keeps no state and needs no order of calls. The message names and map
 * keys are what the receiver reads, so they cannot be renamed on this side alone.
 */
#include "platform/KvAnalytics.h"

#include "platform/NDKHelper.h"

void KvAnalytics::logEvent(const std::string& eventName, const engine::ValueMap& params, double valueToSum) {
    engine::ValueMap message;
    message["eventName"] = engine::Value(eventName);
    // Nested under its own key, so a parameter that is itself called "eventName" cannot overwrite
    // the event's name.
    message["vMap"] = engine::Value(params);
    message["valueToSum"] = engine::Value(valueToSum);
    sendMessageWithParams("logEvent", engine::Value(std::move(message)));
}

// The name is all that is sent, so it must equal the one the event was logged under.
void KvAnalytics::endTimedEvent(const std::string& eventName) {
    engine::ValueMap message;
    message["eventName"] = engine::Value(eventName);
    sendMessageWithParams("endTimedEvent", engine::Value(std::move(message)));
}

void KvAnalytics::setAge(int age) {
    engine::ValueMap message;
    message["age"] = engine::Value(age);
    sendMessageWithParams("setAge", engine::Value(std::move(message)));
}

void KvAnalytics::setGender(char /*gender*/) {}

void KvAnalytics::setUserID(const std::string& userId) {
    engine::ValueMap message;
    message["userID"] = engine::Value(userId);
    sendMessageWithParams("setUserID", engine::Value(std::move(message)));
}

void KvAnalytics::onPageView() { sendMessageWithParams("onPageView", engine::Value()); }

void KvAnalytics::setLogEnabled(bool enabled) {
    // Prepared like the others, but the host defines no message for it.
    engine::ValueMap message;
    message["logEnable"] = engine::Value(enabled);
    (void)message;
}
