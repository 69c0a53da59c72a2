#include "behaviours/time_controller.h"

#include "platform/core/input.h"
#include "platform/core/time.h"

void TimeController::Update() {
  // In this order, so holding D with either of the others still ends at normal speed.
  if (engine::Input::GetKey("A"))
    engine::Time::SetTimeScale(static_cast<double>(engine::Time::timeScale()) - difference);
  if (engine::Input::GetKey("S"))
    engine::Time::SetTimeScale(static_cast<double>(engine::Time::timeScale()) + difference);
  if (engine::Input::GetKey("D")) engine::Time::SetTimeScale(1.0);
}
