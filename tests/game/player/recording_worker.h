#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/player/carrier_contract.h"

namespace game {

/// A worker that records what its carrier tells it: the carrier's side of the worker contract,
/// tested without the workers' behaviour.
struct RecordingWorker : CarrierWorker {
  void AITriggered(engine::GameObject& other, int itemInBagCount) override {
    triggered.emplace_back(other.name(), itemInBagCount);
    calls.push_back("AITriggered " + other.name() + " " + std::to_string(itemInBagCount));
  }
  void SetBusyStatus(bool status) override {
    calls.push_back(status ? "SetBusyStatus true" : "SetBusyStatus false");
  }
  bool IsCurrentSource(const BoxSource& place) const override { return &place == currentSource; }
  engine::GameObject* FindGarbageTarget() override {
    ++garbageSearches;
    return nullptr;
  }
  void SetSpeed(float speed) override { speeds.push_back(speed); }

  /// The objects entered, by name, with the count passed.
  std::vector<std::pair<std::string, int>> triggered;
  /// Every call in order.
  std::vector<std::string> calls;
  std::vector<float> speeds;
  const BoxSource* currentSource = nullptr;
  int garbageSearches = 0;
};

}  // namespace game
