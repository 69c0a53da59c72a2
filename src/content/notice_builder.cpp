// The in-game notice banner: a picture and two lines at the top of the screen, popping in and
// hiding itself after a while. Banners are made from this template as they are needed.
#include "behaviours/timed_object_disabler.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"
#include "profile/notification_object.h"

namespace content {

namespace {

using ui::Anchors;
using ui::kInk;

// Shown a little shorter than the queue's 2.5 s turn, so queued banners never overlap.
constexpr float kBannerSeconds = 2.3f;

}  // namespace

NoticeBanners BuildNoticeBanners(engine::Scene& scene) {
  NoticeBanners notices;
  engine::GameObject& canvas = ui::MakeCanvas(scene, "NoticeCanvas", 90);
  engine::GameObject& pocket = ui::MakeElement(scene, canvas, "NoticePocket", Anchors::Fill());
  notices.pocket = &pocket.transform();

  engine::Image& banner = ui::MakeImage(scene, canvas, "NoticeBanner",
                                        Anchors::At({0.5f, 1.f}, {0.f, -250.f}, {560.f, 150.f}),
                                        engine::Color{1.f, 0.97f, 0.9f, 0.96f}, ui::PanelSprite());
  banner.raycastTarget = false;
  banner.gameObject().AddComponent<engine::Animator>().Play("Pop");
  banner.gameObject().AddComponent<TimedObjectDisabler>().timer = kBannerSeconds;
  auto& notice = banner.gameObject().AddComponent<NotificationObject>();
  notice.notiImage = &ui::MakeImage(scene, banner.gameObject(), "Picture",
                                    Anchors::At({0.f, 0.5f}, {80.f, 0.f}, {120.f, 120.f}), engine::Color::White());
  notice.notiImage->preserveAspect = true;
  notice.notiImage->raycastTarget = false;
  notice.notiText = &ui::MakeText(scene, banner.gameObject(), "Text",
                                  {{0.f, 0.f}, {1.f, 1.f}, {70.f, 0.f}, {-170.f, -10.f}, {0.5f, 0.5f}}, "", 40,
                                  kInk);
  banner.gameObject().SetActive(false);
  notices.bannerTemplate = &notice;
  return notices;
}

}  // namespace content
