// The publisher's side of the scene: the analytics manager, the advert controller and the
// customer-service address the bridge falls back on.
#include "content/scene_parts.h"
#include "sdk/ads_controller.h"
#include "sdk/analytics_manager.h"
#include "sdk/sdk.h"

namespace content {

void BuildAdvertManagers(engine::Scene& scene, const ContentData& data) {
  Sdk::SetServiceAddress(data.addresses.customerService);
  scene.CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>();
  scene.CreateGameObject("AdsController").AddComponent<AdsController>();
  BuildAdvertOverlay(scene);
}

}  // namespace content
