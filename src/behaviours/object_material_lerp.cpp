/*
 * Writes the seconds left as the blend value, so a duration of 2 starts near 2, not 1.
 */
#include "behaviours/object_material_lerp.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

void ObjectMaterialLerp::OnEnable() {
  tempDuration = duration;
  objRenderer = GetComponent<engine::Renderer>();
}

void ObjectMaterialLerp::Update() {
  tempDuration -= engine::Time::deltaTime();
  if (objRenderer && objRenderer->sharedMaterial)
    objRenderer->sharedMaterial->SetFloat("_Blend", tempDuration);
  // Enabling it again replays the fade from the full duration.
  if (tempDuration <= 0.f) SetEnabled(false);
}
