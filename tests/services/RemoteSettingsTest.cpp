// Remote settings: coded defaults before loading, caching after, and remote numbers
// that do not fit an int.
#include "RemoteHost.h"
#include "ServicesFixture.h"

#include "services/FbRemoteConfig.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

using services_test::RemoteHost;
using services_test::ServicesTest;

class RemoteSettings : public ServicesTest {};

// The remote number is set but the host says it is not loaded, so the getter must answer 9999 and
// not 7.
TEST_F(RemoteSettings, DefaultsBeforeLoading) {
    RemoteHost remote(false);
    remote.number("min_level_to_show_inters", 7);
    FbRemoteConfig* config = FbRemoteConfig::shared();
    EXPECT_FALSE(config->isUsedBanner());
    EXPECT_EQ(config->getLevelShowInters(), 9999);
    EXPECT_EQ(config->getTimeShowNoThanks(), 2);
    // The coded level lists hold 5 but not 6 for coins, and 50 but not 5 for items.
    EXPECT_TRUE(config->canlWatchAdGetCoin(5));
    EXPECT_FALSE(config->canlWatchAdGetCoin(6));
    EXPECT_FALSE(config->canlWatchAdGetItem(5));
    EXPECT_TRUE(config->canlWatchAdGetItem(50));
    EXPECT_EQ(config->getDefaultLife(), 0);
    remote.setLoaded(true); // nothing was cached meanwhile
    EXPECT_EQ(config->getLevelShowInters(), 7);
}

// No RemoteHost is constructed here, so no handler answers and the getters must manage without
// one.
TEST_F(RemoteSettings, WithoutAnyHost) {
    FbRemoteConfig* config = FbRemoteConfig::shared();
    EXPECT_EQ(config->getLevelShowInters(), 9999);
    EXPECT_EQ(config->getString("level_watch_ad_get_coin"), "");
}

TEST_F(RemoteSettings, FirstLoadedValueIsKeptForTheRun) {
    RemoteHost remote;
    remote.number("min_level_to_show_inters", 7);
    remote.number("time_show_no_thanks", -3);
    remote.flag("used_banner", true);
    remote.text("level_watch_ad_get_item", "[12]");
    remote.text("level_watch_ad_get_coin", "not a list");
    FbRemoteConfig* config = FbRemoteConfig::shared();
    EXPECT_EQ(config->getLevelShowInters(), 7);
    // The first read already cached 7, so the new remote 3 has no effect until the singleton is
    // dropped.
    remote.number("min_level_to_show_inters", 3);
    EXPECT_EQ(config->getLevelShowInters(), 7);
    // The remote -3 is not accepted as a time; the coded default 2 is used.
    EXPECT_EQ(config->getTimeShowNoThanks(), 2);
    EXPECT_TRUE(config->isUsedBanner());
    // The remote list [12] replaces the coded one, so 12 is allowed and 10 is not.
    EXPECT_FALSE(config->canlWatchAdGetItem(10));
    EXPECT_TRUE(config->canlWatchAdGetItem(12));
    EXPECT_FALSE(config->canlWatchAdGetCoin(1)); // present but not an array
}

// Fractions are cut towards zero, so -2.9 gives -2 and not -3. Values outside the int range stop
// at its ends, because a plain cast of 3e9 would be undefined in C++. NaN has no nearest int and
// gives 0.
TEST_F(RemoteSettings, RemoteNumbersAreTruncatedAndClamped) {
    const struct {
        double remote;
        int value;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {2147483647.0, INT_MAX},
                 {3e9, INT_MAX},
                 {-3e9, INT_MIN},
                 {std::numeric_limits<double>::infinity(), INT_MAX},
                 {-std::numeric_limits<double>::infinity(), INT_MIN},
                 {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(FbRemoteConfig::toInt(c.remote), c.value) << c.remote;

    RemoteHost remote;
    remote.number("default_life", 1e12);
    remote.number("min_level_to_show_inters", std::nan(""));
    EXPECT_EQ(FbRemoteConfig::shared()->getDefaultLife(), INT_MAX);
    // The getter does not pass on the 0 that toInt makes of NaN; it answers its default 9999.
    EXPECT_EQ(FbRemoteConfig::shared()->getLevelShowInters(), 9999);
}

} // namespace
