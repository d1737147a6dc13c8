package com.kovira.testhost;

import static com.kovira.testhost.JniEndToEnd.check;

import com.kovira.lib.KvConfig;
import com.kovira.ndkwrapper.AndroidNDKHelper;
import java.util.ArrayList;
import java.util.List;

/** The bridge in both directions and the platform's direct calls, through the real library. */
final class BridgeCases {
    private BridgeCases() {}

    static final String RECEIVE = "AndroidNDKHelper.ReceiveCppMessage";

    static List<String> messages() {
        List<String> out = new ArrayList<>();
        for (HostRecorder.Call c : HostRecorder.calls(RECEIVE)) {
            out.add((String) c.args.get(0));
        }
        return out;
    }

    static void run() {
        nativeToHost();
        hostToNative();
        directPlatformCalls();
        try {
            String key = new KvConfig().getKey();
            check("KvConfig.getKey is exported and answers nothing", key == null, key);
        } catch (Throwable t) {
            check("KvConfig.getKey is exported and answers nothing", false, t);
        }
    }

    static void nativeToHost() {
        HostRecorder.clear();
        BridgeNatives.sendSampleMessage();
        List<String> got = messages();
        String expected = "{\"calling_method_name\":\"e2eMessage\",\"calling_method_params\":"
            + "{\"count\":7,\"list\":[1,\"x\"],\"ok\":true,\"ratio\":0.5,"
            + "\"text\":\"caf\\u00E9 \\uD83D\\uDE00 a/b \\\"q\\\"\"}}";
        check("a bridge message reaches ReceiveCppMessage as compact ASCII JSON",
              got.size() == 1 && expected.equals(got.get(0)), got);
        boolean ascii = true;
        for (String m : got) {
            for (char ch : m.toCharArray()) {
                ascii &= ch < 0x80;
            }
        }
        check("bridge messages are ASCII only", ascii, got);

        HostRecorder.clear();
        BridgeNatives.sendMessageWithoutParams("hideBanner");
        got = messages();
        check("a message without parameters has no params member",
              got.size() == 1 && "{\"calling_method_name\":\"hideBanner\"}".equals(got.get(0)), got);
    }

    static void hostToNative() {
        HostRecorder.clear();
        BridgeNatives.showRewardedVideo();
        // The manager's first use also sends its unit ids ("setUpAdsNetworkId"); the request comes last.
        List<String> asked = messages();
        String last = asked.isEmpty() ? "" : asked.get(asked.size() - 1);
        boolean showSent = last.equals("{\"calling_method_name\":\"showAdmobReward\"}")
            || last.startsWith("{\"calling_method_name\":\"showMopubReward\"");
        check("the ads manager asks the host to show a rewarded video", showSent, asked);

        HostRecorder.clear();
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"showRewardAdComplete\","
                                              + "\"calling_method_params\":{\"isComplete\":true,\"rewardValue\":5}}");
        String result = BridgeNatives.rewardResult();
        check("a host message through CPPNativeCallHandler runs the rewarded callback",
              "completed=true reward=5".equals(result), result);
        List<String> after = messages();
        boolean reload = after.size() == 1
            && (after.get(0).contains("\"loadAdmobReward\"") || after.get(0).contains("\"loadMopubReward\""));
        check("the answer preloads the next rewarded video", reload, after);

        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"showRewardAdComplete\","
                                              + "\"calling_method_params\":{\"isComplete\":false,\"rewardValue\":9}}");
        check("a second answer without a request runs nothing",
              "completed=true reward=5".equals(BridgeNatives.rewardResult()), BridgeNatives.rewardResult());

        BridgeNatives.listenForEcho();
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"e2eEcho\","
                                              + "\"calling_method_params\":{\"t\":\"\uD83D\uDE00 \u00e9\"}}");
        String hex = BridgeNatives.echoed();
        check("host text beyond the basic plane arrives as standard UTF-8", "f09f988020c3a9".equals(hex), hex);
        try {
            AndroidNDKHelper.CPPNativeCallHandler("not json {");
            AndroidNDKHelper.CPPNativeCallHandler(null);
            check("damaged host messages are ignored", true, "");
        } catch (Throwable t) {
            check("damaged host messages are ignored", false, t);
        }
    }

    static void directPlatformCalls() {
        HostRecorder.clear();
        HostRecorder.answer("KvUtils.isRewardAdReady", true);
        HostRecorder.answer("KvUtils.getCountryCode", "TH");
        HostRecorder.answer("KvFireBase.getDouble", 2.5);
        HostRecorder.answer("KvFireBase.getBoolean", true);
        HostRecorder.answer("KvFireBase.getString", "[1,2,\uD83D\uDE00]");
        HostRecorder.answer("KvUtils.isLoggedIn", true);
        HostRecorder.answer("KvFacebook.isLoggedIn", true);
        String result = BridgeNatives.platformCalls("level_list");
        check("platform direct calls answer through the host",
              "true|TH|2.500000|true|[1,2,\uD83D\uDE00]|true|true".equals(result), result);
        check("the social sign-in state is asked of KvFacebook", HostRecorder.calls("KvFacebook.isLoggedIn").size() == 1,
              HostRecorder.calls("KvFacebook.isLoggedIn"));
        List<HostRecorder.Call> keys = HostRecorder.calls("KvFireBase.getDouble");
        check("the remote-config key reaches Java", keys.size() == 1 && "level_list".equals(keys.get(0).args.get(0)),
              keys);
        List<HostRecorder.Call> notes = HostRecorder.calls("KvNotification.showNotification");
        check("a notification carries its text, delay and id", notes.size() == 1
              && "Lives are full \u2764".equals(notes.get(0).args.get(0))
              && Integer.valueOf(3600).equals(notes.get(0).args.get(1))
              && Integer.valueOf(7).equals(notes.get(0).args.get(2)), notes);
    }
}
