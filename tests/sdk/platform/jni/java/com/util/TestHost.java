package com.util;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The host application as the bridge tests play it: records every call of JsUtil and JniUtil, answers
 * lookups from a table, and answers actions as scripted per method name: "now" (on the calling thread,
 * before the call returns), "twice", "later" (held until releaseLater sends it from a thread of its
 * own), "never", "throw" (a RuntimeException) or "deny" (a SecurityException, as a missing permission).
 */
public final class TestHost {
    private static final String RECEIVER = "androidReceiverObj";
    private static final String METHOD = "ReceiverResult";

    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> values = new HashMap<>();
    private static final Map<String, String> modes = new HashMap<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final List<String> held = new ArrayList<>();
    private static Thread sender;

    private TestHost() {}

    public static synchronized void reset() {
        calls.clear();
        values.clear();
        modes.clear();
        answers.clear();
        held.clear();
    }

    /** Every call since the last take, one per line, as "name(arg,arg)". */
    public static synchronized String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    public static synchronized void set(String key, String value) {
        values.put(key, value);
    }

    public static synchronized void script(String method, String mode, String answer) {
        modes.put(method, mode);
        answers.put(method, answer);
    }

    /** Sends the held answers from a new thread; joinLater waits until it is done. */
    public static synchronized void releaseLater() {
        final List<String> texts = new ArrayList<>(held);
        held.clear();
        sender = new Thread(() -> {
            for (String text : texts) {
                JniUtil.sendMessage(RECEIVER, METHOD, text);
            }
        }, "host-answers");
        sender.start();
    }

    public static void joinLater() throws InterruptedException {
        Thread t;
        synchronized (TestHost.class) {
            t = sender;
        }
        if (t != null) {
            t.join();
        }
    }

    /** Sends a message of any address at once, as a host on one of its own threads would. */
    public static void send(String objectName, String methodName, String text) {
        JniUtil.sendMessage(objectName, methodName, text);
    }

    /** Sends `each` numbered messages from each of `threads` threads at once, and waits for them all. */
    public static void flood(String objectName, int threads, int each) throws InterruptedException {
        Thread[] senders = new Thread[threads];
        for (int t = 0; t < threads; ++t) {
            final int first = t * each;
            senders[t] = new Thread(() -> {
                for (int i = 0; i < each; ++i) {
                    JniUtil.sendMessage(objectName, METHOD, Integer.toString(first + i));
                }
            }, "host-flood-" + t);
            senders[t].start();
        }
        for (Thread sender : senders) {
            sender.join();
        }
    }

    /** One name, two signatures: the bridge must tell them apart by their arguments. */
    public static String describe(String text) {
        return "text " + text;
    }

    public static String describe(int number) {
        return "number " + number;
    }

    public static String echo(boolean flag, int number, float real, String text) {
        return flag + "|" + number + "|" + real + "|" + text;
    }

    static String lookup(String call, String method, String key) {
        fail(call, method);
        synchronized (TestHost.class) {
            return values.get(key);
        }
    }

    static void act(String call, String method) {
        fail(call, method);
        String mode;
        String answer;
        synchronized (TestHost.class) {
            mode = modes.getOrDefault(method, "never");
            answer = answers.get(method);
            if (mode.equals("later")) {
                held.add(answer);
            }
        }
        if (mode.equals("now") || mode.equals("twice")) {
            JniUtil.sendMessage(RECEIVER, METHOD, answer);
        }
        if (mode.equals("twice")) {
            JniUtil.sendMessage(RECEIVER, METHOD, answer);
        }
    }

    // Records the call, then throws when the script says the host cannot do it.
    private static void fail(String call, String method) {
        String mode;
        synchronized (TestHost.class) {
            calls.add(call);
            mode = modes.getOrDefault(method, "");
        }
        if (mode.equals("throw")) {
            throw new IllegalStateException("host failure in " + method);
        }
        if (mode.equals("deny")) {
            throw new SecurityException("permission denied for " + method);
        }
    }
}
