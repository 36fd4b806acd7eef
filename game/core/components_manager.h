#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace game {

// The managers the registry can find. Their types are only declared here, so that this header
// pulls in no subsystem; a slot compiles where a caller includes its type's header.
class Wallet;
class MenuUI;
class PlayerData;
class GameUI;
class GarbageManager;
class CharacterMechanics;
class RecycleMachine;
class ProductsDatabase;
class QuestManager;
class VehicleManager;
class MachinesManager;
class RecycleManager;
class CompassManager;
class AudioManager;
class HireWorker;
class WorkersManager;
class Analytic;
class ADSManager;
class UpgradeManager;
class ADSView;
class WorldMapUI;
class RateUsManager;

/// How any code reaches the one instance of each manager in the scene. Nothing registers itself:
/// a slot searches the scene on first use, caches the answer, and searches again once the cached
/// component is destroyed (or while there is none). Every property returns null when no active
/// component of its type exists.
///
/// Each property is a template whose argument defaults to the slot's type, so a slot is only
/// compiled where that type is complete.
class ComponentsManager {
 public:
  ComponentsManager() = delete;

  /// One slot: the cached component of type T.
  template <class T>
  class Storage {
   public:
    static T* GetItem() {
      if (generation_ != ComponentsManager::generation_ || !_item) {
        generation_ = ComponentsManager::generation_;
        T* found = world_ ? world_->scene().FindObjectOfType<T>() : nullptr;
        // T may be an interface that a component implements; the handle follows the component.
        _item = engine::Ref<T>(found, dynamic_cast<const engine::Object*>(found));
      }
      return _item.get();
    }

   private:
    static inline engine::Ref<T> _item;
    // The world the cache belongs to; a new world makes every slot search again.
    static inline std::uint64_t generation_ = 0;
  };

  // clang-format off
  template <class T = game::Wallet> static T* PlayerWallet() { return Storage<T>::GetItem(); }
  template <class T = game::MenuUI> static T* MenuUI() { return Storage<T>::GetItem(); }
  template <class T = game::PlayerData> static T* PlayerData() { return Storage<T>::GetItem(); }
  template <class T = game::GameUI> static T* GameUI() { return Storage<T>::GetItem(); }
  template <class T = game::GarbageManager> static T* GarbageManager() { return Storage<T>::GetItem(); }
  template <class T = game::CharacterMechanics> static T* CharacterMechanics() { return Storage<T>::GetItem(); }
  template <class T = game::RecycleMachine> static T* RecycleMachine() { return Storage<T>::GetItem(); }
  template <class T = game::ProductsDatabase> static T* ProductsDatabase() { return Storage<T>::GetItem(); }
  template <class T = game::QuestManager> static T* QuestManager() { return Storage<T>::GetItem(); }
  template <class T = game::VehicleManager> static T* VehicleManager() { return Storage<T>::GetItem(); }
  template <class T = game::MachinesManager> static T* MachinesManager() { return Storage<T>::GetItem(); }
  template <class T = game::RecycleManager> static T* RecycleManager() { return Storage<T>::GetItem(); }
  template <class T = game::CompassManager> static T* CompassManager() { return Storage<T>::GetItem(); }
  template <class T = game::AudioManager> static T* AudioManager() { return Storage<T>::GetItem(); }
  template <class T = game::HireWorker> static T* HireWorker() { return Storage<T>::GetItem(); }
  template <class T = game::WorkersManager> static T* WorkersManager() { return Storage<T>::GetItem(); }
  template <class T = game::Analytic> static T* Analytic() { return Storage<T>::GetItem(); }
  template <class T = game::ADSManager> static T* ADSManager() { return Storage<T>::GetItem(); }
  template <class T = game::UpgradeManager> static T* UpgradeManager() { return Storage<T>::GetItem(); }
  template <class T = game::ADSView> static T* ADSView() { return Storage<T>::GetItem(); }
  template <class T = game::WorldMapUI> static T* WorldMapUI() { return Storage<T>::GetItem(); }
  template <class T = game::RateUsManager> static T* RateUsManager() { return Storage<T>::GetItem(); }
  // clang-format on

  /// Points the registry at `world` and forgets every cached component; `ResetGameStatics` calls
  /// it whenever a world is created.
  static void Reset(engine::World& world);

 private:
  // Defined, with every other static of the game, in game_statics.cpp.
  static engine::World* world_;
  static std::uint64_t generation_;
};

}  // namespace game
