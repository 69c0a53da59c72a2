/*
 * Walks the match settings in one fixed list, pairing each field with a string key for the
 * visitor, and holds no logic of its own.
 */
#include "core/match_config.h"

#include "cat/bonkling.h"
#include "cat/camera_follow.h"
#include "cat/movement_analog.h"
#include "platform/components/media_components.h"
#include "platform/components/nav_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

void MatchConfig::VisitFields(engine::FieldVisitor& v) {
  v("maxEnemyCount", maxEnemyCount);
  // MapObject has a VisitFields of its own, so a visitor can go down into each record. The entries
  // of mapSequence are positions in this list, so reordering the maps changes which arena each
  // entry means.
  v("mapsAvailable", mapsAvailable);
  v("mapSequence", mapSequence);
  v("enemyNames", enemyNames);
  v("catColor", catColor);
  v("enemyFlag", enemyFlag);
  v("matchSurface", matchSurface);
  v("mapMidPoint", mapMidPoint);
  v("particlePocket", particlePocket);
  v("splashTemplate", splashTemplate);
  v("controlRef", controlRef);
  v("camFollowScriptRef", camFollowScriptRef);
  v("mainMenuCanvas", mainMenuCanvas);
  v("matchCanvas", matchCanvas);
  v("transitionPanel", transitionPanel);
  v("countdownPanel", countdownPanel);
  v("tutorialPanel", tutorialPanel);
  v("transitionAnim", transitionAnim);
  v("transitionAnimName", transitionAnimName);
  v("tutorialAnim", tutorialAnim);
  v("tutorialAnimName", tutorialAnimName);
  v("killCountObj", killCountObj);
  v("killCountText", killCountText);
  v("killFeedText", killFeedText);
  v("bulletPocket", bulletPocket);
}
