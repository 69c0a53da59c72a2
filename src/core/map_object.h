#pragma once
// One arena map, a plain record supplied by the scene.
#include <string>
#include <vector>

#include "platform/components/render_components.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/render/image_data.h"

struct MapObject {
  MapObject() = default;
  MapObject(std::string _id, std::string _name, engine::Ref<engine::GameObject> _mapModel,
            engine::Ref<engine::GameObject> _deathParticle,
            engine::Ref<engine::GameObject> _platform, engine::Sprite _notiSprite,
            engine::Sprite _skySprite, engine::Sprite _bgSprite, engine::SharedMaterial _cloudMat,
            engine::SharedMaterial _waveMat,
            std::vector<engine::Ref<engine::Transform>> _availableSpawnPos)
      : id(std::move(_id)),
        name(std::move(_name)),
        mapModel(_mapModel),
        deathParticle(_deathParticle),
        platform(_platform),
        notiSprite(std::move(_notiSprite)),
        skySprite(std::move(_skySprite)),
        bgSprite(std::move(_bgSprite)),
        cloudMat(std::move(_cloudMat)),
        waveMat(std::move(_waveMat)),
        availableSpawnPos(std::move(_availableSpawnPos)) {}

  std::string id;
  std::string name;
  engine::Ref<engine::GameObject> mapModel;       // the arena; active only while chosen
  engine::Ref<engine::GameObject> deathParticle;  // splash template, may be empty
  engine::Ref<engine::GameObject> platform;       // decoration on the main-menu stage
  engine::Sprite notiSprite;
  engine::Sprite skySprite;
  engine::Sprite bgSprite;
  engine::SharedMaterial cloudMat;
  engine::SharedMaterial waveMat;
  std::vector<engine::Ref<engine::Transform>> availableSpawnPos;

  static constexpr const char* kTypeName = "MapObject";
  void VisitFields(engine::FieldVisitor& v) {
    v("id", id);
    v("name", name);
    v("mapModel", mapModel);
    v("deathParticle", deathParticle);
    v("platform", platform);
    v("notiSprite", notiSprite);
    v("skySprite", skySprite);
    v("bgSprite", bgSprite);
    v("cloudMat", cloudMat);
    v("waveMat", waveMat);
    v("availableSpawnPos", availableSpawnPos);
  }
};

// A map with one player spawn point and the bots' points apart. Kept beside MapObject for
// scenes laid out that way; the match flow itself reads only MapObject.
struct MatchMap {
  MatchMap() = default;
  MatchMap(std::string _id, std::string _name, engine::Ref<engine::GameObject> _mapObject,
           engine::Ref<engine::Transform> _playerSpawnPos,
           std::vector<engine::Ref<engine::Transform>> _enemySpawnPos)
      : id(std::move(_id)),
        name(std::move(_name)),
        mapObject(_mapObject),
        playerSpawnPos(_playerSpawnPos),
        enemySpawnPos(std::move(_enemySpawnPos)) {}

  std::string id;
  std::string name;
  engine::Ref<engine::GameObject> mapObject;
  engine::Ref<engine::Transform> playerSpawnPos;
  std::vector<engine::Ref<engine::Transform>> enemySpawnPos;
};
