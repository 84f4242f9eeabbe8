package com.util;

/** The test stand-in of the host's JniUtil, with the native entry the SDK registers. */
public final class JniUtil {
    private JniUtil() {}

    /** Registered by the SDK: hands a message to the scene object of that name on the game's main thread. */
    public static native void sendMessage(String objectName, String methodName, String message);

    public static String getChannel() {
        return TestHost.lookup("getChannel()", "getChannel", "channel");
    }

    public static String getLoginData() {
        return TestHost.lookup("getLoginData()", "getLoginData", "loginData");
    }

    public static boolean hasPermission(String permission) {
        return "granted".equals(TestHost.lookup("hasPermission(" + permission + ")", "hasPermission", permission));
    }

    public static void requestPermission(String permission) {
        TestHost.act("requestPermission(" + permission + ")", "requestPermission");
    }

    public static void scanFile(String path) {
        TestHost.act("scanFile(" + path + ")", "scanFile");
    }

    public static boolean getStringValue(String key) {
        TestHost.act("JniUtil.getStringValue(" + key + ")", "JniUtil.getStringValue");
        return true;
    }
}
