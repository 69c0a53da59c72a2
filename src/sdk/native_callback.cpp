/*
 * Matches the native side's number against the known AdState values and forwards a match once; 7
 * or -1 reaches no callback.
 */
#include "sdk/native_callback.h"

#include <array>

void NativeCallback::onResult(int adState) {
  if (!callbackAction) return;
  constexpr std::array kStates = {AdState::ERROR, AdState::SUCC, AdState::SHOW, AdState::CLOSE,
                                  AdState::CLICK};
  for (AdState state : kStates) {
    if (adState == static_cast<int>(state)) {
      callbackAction(state);
      return;
    }
  }
}
