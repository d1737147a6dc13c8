#pragma once
// Analytics events and user properties, forwarded to the host's analytics service as
// bridge messages.

#include "engine/base/Value.h"

#include <string>

class KvAnalytics {
public:
    KvAnalytics() = delete;

    // "logEvent" {"eventName", "vMap": the parameters (floats and other kinds without a
    // JSON form are left out), "valueToSum": always a real}.
    static void logEvent(const std::string& eventName, const engine::ValueMap& params, double valueToSum);
    static void endTimedEvent(const std::string& eventName);
    static void setAge(int age);
    static void setGender(char gender);  // nothing to send
    static void setUserID(const std::string& userId);
    static void onPageView();
    // The host has no message for it; nothing is sent.
    static void setLogEnabled(bool enabled);
};
