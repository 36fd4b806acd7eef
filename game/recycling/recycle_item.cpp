/*
 * Shows a product inside a box and flies the box's visual to where the box already stands. A throw
 * expects the box to have its final parent and pose: it picks the part to move, converts the old
 * world pose into the box's frame and hands an animation to the ScriptedAnimationPlayer.
 * SetInnerObject sets _innerBoxSet, which makes the product rather than the wrapper that part, so
 * it has to run before a product box is thrown.
 */
#include "game/recycling/recycle_item.h"

#include <string>
#include <utility>

#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/products_database.h"
#include "game/core/resource_list.h"
#include "game/recycling/pick_box_scripted_animation.h"
#include "game/recycling/put_box_scripted_animation.h"
#include "game/recycling/scripted_animation_player.h"
#include "game/recycling/shift_box_scripted_animation.h"

namespace game {

void RecycleItem::Register(engine::TypeRegistry& registry) {
  registry.Add<RecycleItem>("RecycleItem")
      .Field("ID", &RecycleItem::ID)
      .Field("innerObject", &RecycleItem::innerObject)
      .Field("scriptedAnimationPlayer", &RecycleItem::scriptedAnimationPlayer)
      .Field("boxWrapper", &RecycleItem::boxWrapper)
      .Field("symbolMesh", &RecycleItem::symbolMesh)
      .Method("SetInnerObject", &RecycleItem::SetInnerObject);
}

void RecycleItem::SetInnerObject(int id) {
  if (IsMaterialId(id)) return;  // a material box keeps its own visual
  const ProductsDatabase* catalogue = ComponentsManager::ProductsDatabase();
  const engine::GameObject* product = catalogue ? catalogue->GetProductPrefabObject(id) : nullptr;
  // The catalogue is asked before anything changes, so an unknown id leaves the previous product
  // and the box's own visual in place.
  if (!product) {
    world().log().Warning("box " + gameObject().path() + ": no product template for id " +
                          std::to_string(id) + "; the box keeps its look");
    return;
  }
  engine::Scene& scene = world().scene();
  if (engine::GameObject* shown = _innerBox.get()) scene.Destroy(*shown);
  engine::GameObject& inner =
      scene.Instantiate(*product, transform().position(), glm::quat(1, 0, 0, 0), &transform());
  // Flights end at the box's origin, so the product has to rest there as well.
  inner.transform().SetLocalPosition(glm::vec3(0.0f));
  _innerBoxSet = true;
  _innerBox = &inner;
  if (engine::GameObject* own = innerObject.get()) own->SetActive(false);
}

void RecycleItem::ThrowToPlayer(glm::vec3 initialPosition, glm::quat initialRotation) {
  // A material box snaps into the stack; only a product flies in.
  if (!_innerBoxSet) return;
  engine::GameObject* part = AnimatedPart();
  if (!part) return;
  PlayOnBox(std::make_unique<PickBoxScriptedAnimation>(part, StartOffset(initialPosition),
                                                       StartRotation(initialRotation)),
            kThrowSeconds, false);
}

void RecycleItem::ThrowToPlatform(glm::vec3 initialPosition, glm::quat initialRotation,
                                  bool destroyOnEnd) {
  Throw(initialPosition, initialRotation, kThrowSeconds, destroyOnEnd);
}

void RecycleItem::ThrowToVehicle(glm::vec3 initialPosition, glm::quat initialRotation,
                                 bool destroyOnEnd) {
  Throw(initialPosition, initialRotation, kVehicleSeconds, destroyOnEnd);
}

void RecycleItem::ShiftDown(glm::vec3 initialPosition, bool destroyOnEnd) {
  engine::GameObject* part = AnimatedPart();
  if (!part) return;
  PlayOnBox(std::make_unique<ShiftBoxScriptedAnimation>(part, StartOffset(initialPosition)),
            kVehicleSeconds, destroyOnEnd);
}

void RecycleItem::Throw(glm::vec3 initialPosition, glm::quat initialRotation, float length,
                        bool destroyOnEnd) {
  engine::GameObject* part = AnimatedPart();
  if (!part) return;
  PlayOnBox(std::make_unique<PutBoxScriptedAnimation>(part, StartOffset(initialPosition),
                                                      StartRotation(initialRotation)),
            length, destroyOnEnd);
}

engine::GameObject* RecycleItem::AnimatedPart() {
  // The flag decides, not the reference: once a product was set, an empty _innerBox gives null
  // instead of falling back to the wrapper.
  engine::GameObject* part = _innerBoxSet ? _innerBox.get() : boxWrapper.get();
  if (!part) {
    world().log().Warning(
        "box " + gameObject().path() +
        ": nothing to animate (no wrapper or product); it moves without a flight");
  }
  return part;
}

void RecycleItem::PlayOnBox(std::unique_ptr<IScriptedAnimation> animation, float length,
                            bool destroyOnEnd) {
  ScriptedAnimationPlayer* player = scriptedAnimationPlayer.get();
  // An empty field is made up for by a player on the box's own object.
  if (!player) player = GetComponent<ScriptedAnimationPlayer>();
  if (!player) {
    world().log().Warning("box " + gameObject().path() +
                          ": no ScriptedAnimationPlayer; it moves without a flight");
    // No flight will end and remove the box, so the removal happens at once.
    if (destroyOnEnd) world().scene().Destroy(gameObject());
    return;
  }
  player->SetEnabled(true);
  player->Play(std::move(animation), length, true, destroyOnEnd);
}

// A box now at (0, 2, 0), unturned and unscaled, that was last seen at (3, 0, 0) starts its visual
// at (3, -2, 0). Moving the box after this call would carry that start point along with it.
glm::vec3 RecycleItem::StartOffset(glm::vec3 initialPosition) const {
  return transform().InverseTransformPoint(initialPosition);
}

// Undoes the box's present rotation, then applies the old one: a box turned 90 degrees about y
// both before and now gives no rotation, while one that stood unturned before gives -90 degrees.
glm::quat RecycleItem::StartRotation(glm::quat initialRotation) const {
  return glm::inverse(transform().rotation()) * initialRotation;
}

}  // namespace game
