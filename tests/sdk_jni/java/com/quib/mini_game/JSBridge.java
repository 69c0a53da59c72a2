package com.quib.mini_game;

import com.quib.Interface.NativeCallback;
import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the publisher's bridge class: it records every call it gets and answers each
 * advert request from a thread of its own, after a delay, with the results in {@link #script}.
 * The tests set its public fields through JNI.
 */
public final class JSBridge {
  public static volatile int channel = 1;
  public static volatile String serviceEmail = null;
  /** The method that throws instead of answering, or null. */
  public static volatile String throwFrom = null;
  /** Reported on each request's proxy, in this order; empty: the request is never answered. */
  public static volatile int[] script = {2, 1, 3};
  public static volatile long delayMillis = 20;
  /** Set when a request was answered on the thread that made it (it never should be). */
  public static volatile boolean answeredOnCallingThread = false;

  private static final List<String> calls = new ArrayList<>();
  private static final List<Thread> reporters = new ArrayList<>();

  private JSBridge() {}

  /** Every call so far, one "name" per call, then forgets them. */
  public static synchronized String takeCalls() {
    String joined = String.join(",", calls);
    calls.clear();
    return joined;
  }

  /** Waits until every reporting thread has reported. */
  public static void awaitReporters() throws InterruptedException {
    List<Thread> running;
    synchronized (JSBridge.class) {
      running = new ArrayList<>(reporters);
      reporters.clear();
    }
    for (Thread t : running) t.join();
  }

  public static void reset() {
    channel = 1;
    serviceEmail = null;
    throwFrom = null;
    script = new int[] {2, 1, 3};
    delayMillis = 20;
    answeredOnCallingThread = false;
    takeCalls();
  }

  private static synchronized void record(String name) {
    calls.add(name);
    if (name.equals(throwFrom)) throw new IllegalStateException(name + " is out of order");
  }

  private static void answer(String name, NativeCallback callback) {
    record(name);
    if (callback == null) {
      record(name + ":null");
      return;
    }
    final int[] results = script;
    if (results.length == 0) return;
    final Thread caller = Thread.currentThread();
    final long delay = delayMillis;
    Thread reporter =
        new Thread(
            () -> {
              try {
                Thread.sleep(delay);
              } catch (InterruptedException e) {
                return;
              }
              if (Thread.currentThread() == caller) answeredOnCallingThread = true;
              for (int result : results) callback.onResult(result);
            },
            "JSBridge reporter");
    reporter.setDaemon(true);
    synchronized (JSBridge.class) {
      reporters.add(reporter);
    }
    reporter.start();
  }

  public static int getChannel() {
    record("getChannel");
    return channel;
  }

  public static String getServiceEmail() {
    record("getServiceEmail");
    return serviceEmail;
  }

  public static void showVideo(NativeCallback callback) {
    answer("showVideo", callback);
  }

  public static void showInter(NativeCallback callback) {
    answer("showInter", callback);
  }

  public static void showInterVideo(NativeCallback callback) {
    answer("showInterVideo", callback);
  }

  public static void showBanner(NativeCallback callback) {
    answer("showBanner", callback);
  }

  public static void hideInter() {
    record("hideInter");
  }

  public static void hideBanner() {
    record("hideBanner");
  }

  public static void showPrivacy() {
    record("showPrivacy");
  }

  public static void jumpLeisureSubject() {
    record("jumpLeisureSubject");
  }
}
