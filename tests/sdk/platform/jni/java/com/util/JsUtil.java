package com.util;

/** The test stand-in of the host's JsUtil: every static method the Android component calls. */
public final class JsUtil {
    private JsUtil() {}

    public static String getValue2(String key) {
        return TestHost.lookup("getValue2(" + key + ")", "getValue2", key);
    }

    public static String getStringValue(String key) {
        return TestHost.lookup("JsUtil.getStringValue(" + key + ")", "JsUtil.getStringValue", key);
    }

    public static String getHeader() {
        return TestHost.lookup("getHeader()", "getHeader", "header");
    }

    public static void callAndroid(int actionCode) {
        TestHost.act("callAndroid(" + actionCode + ")", "callAndroid");
    }

    public static void showResultAd(boolean show, float top) {
        TestHost.act("showResultAd(" + show + "," + top + ")", "showResultAd");
    }

    public static void showPauseAd(boolean show, float top) {
        TestHost.act("showPauseAd(" + show + "," + top + ")", "showPauseAd");
    }

    public static void showOtherSpotsAd(String name) {
        TestHost.act("showOtherSpotsAd(" + name + ")", "showOtherSpotsAd");
    }

    public static void showSpotsAd(String layout) {
        TestHost.act("showSpotsAd(" + layout + ")", "showSpotsAd");
    }

    public static void closeSpotsAd() {
        TestHost.act("closeSpotsAd()", "closeSpotsAd");
    }

    public static void callPay(int actionId) {
        TestHost.act("callPay(" + actionId + ")", "callPay");
    }

    public static void callPayBack(int delivered) {
        TestHost.act("callPayBack(" + delivered + ")", "callPayBack");
    }

    public static void gameMain() {
        TestHost.act("gameMain()", "gameMain");
    }

    public static void Vibrate(int milliseconds) {
        TestHost.act("Vibrate(" + milliseconds + ")", "Vibrate");
    }
}
