#pragma once
// The desktop shows an animator's named state as a small procedural animation. The scene
// builder names its states by this convention; a name may hold several words:
//   Pop    a quick swell and back        Press   held slightly smaller
//   Open   grows in from 80 % and fades in          Close / Hide   shrinks and fades out
//   Fade   fades out                     Show / In   fades in
//   Slide  slides up into place          Bump    a squash of a cat model
//   Start  a little hop of a cat model
// Anything else shows the object as it is.
#include <string_view>

namespace app {

struct StateLook {
  float scale = 1.f;     // about the element's centre (interface) or the object (models)
  float scaleY = 1.f;    // extra vertical factor (models)
  float alpha = 1.f;     // multiplies the colour's alpha
  float offsetY = 0.f;   // interface: fraction of the element's height, up; models: metres
};

StateLook LookOfState(std::string_view stateName, double secondsInState);

}  // namespace app
