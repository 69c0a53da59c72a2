package com.ringpaw.sdk;

import com.quib.Interface.NativeCallback;
import java.lang.ref.Cleaner;
import java.lang.ref.Reference;

/**
 * The proxy handed to the publisher's SDK with each advert request. Its onResult reaches the
 * game's C++ handler named by {@code handle}; once the SDK lets go of the proxy and it is
 * collected, the handler is freed.
 */
public final class ResultProxy implements NativeCallback {
  private static final Cleaner CLEANER = Cleaner.create();

  private final long handle;

  private ResultProxy(long handle) {
    this.handle = handle;
    CLEANER.register(this, new Release(handle));
  }

  @Override
  public void onResult(int adState) {
    try {
      deliver(handle, adState);
    } finally {
      // The proxy must stay alive until deliver returns, or the handler could be freed while
      // it runs.
      Reference.reachabilityFence(this);
    }
  }

  private static native void deliver(long handle, int adState);

  private static native void release(long handle);

  /** Holds only the handle, never the proxy, so the proxy can become unreachable. */
  private static final class Release implements Runnable {
    private final long handle;

    Release(long handle) {
      this.handle = handle;
    }

    @Override
    public void run() {
      release(handle);
    }
  }
}
