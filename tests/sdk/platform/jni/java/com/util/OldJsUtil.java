package com.util;

/** An older host's JsUtil: it has the banner call and nothing else the Android component uses. */
public final class OldJsUtil {
    private OldJsUtil() {}

    public static void callAndroid(int actionCode) {
        TestHost.act("OldJsUtil.callAndroid(" + actionCode + ")", "callAndroid");
    }
}
