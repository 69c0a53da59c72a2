/*
 * Passes the finger's state to the shop manager: down allows swiping, up or leaving ends it.
 * Without a shop manager nothing happens.
 */
#include "behaviours/swipe_button.h"

#include "collection/shop_manager.h"

void SwipeButton::OnPointerDown(engine::PointerEventData&) {
  if (ShopManager::instance) ShopManager::instance->SetCanSwipe(true);
}

void SwipeButton::OnPointerUp(engine::PointerEventData&) {
  if (ShopManager::instance) ShopManager::instance->SetCanSwipe(false);
}

void SwipeButton::OnPointerExit(engine::PointerEventData&) {
  if (ShopManager::instance) ShopManager::instance->SetCanSwipe(false);
}
