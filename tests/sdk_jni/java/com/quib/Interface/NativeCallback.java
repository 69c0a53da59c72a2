package com.quib.Interface;

/** The publisher's callback interface, as its SDK declares it. */
public interface NativeCallback {
  void onResult(int adState);
}
