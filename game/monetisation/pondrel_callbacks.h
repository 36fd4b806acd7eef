#pragma once

#include <string>

#include "engine/core/event.h"
#include "game/monetisation/sdk_types.h"

namespace game {

/// The publisher SDK's events. Statics: cleared whenever a new world starts (game_statics.cpp).
class PondrelCallbacks {
 public:
  class Rewarded {
   public:
    /// Raised once after `ShowRewarded`, on the main thread, if and only if the reward was
    /// earned: the advertisement's name, its reward, its information and the reward type asked.
    static engine::Event<const std::string&, const AdReward&, const AdInfo&, AdRewardType>
        OnAdReceivedRewardEvent;
  };
};

}  // namespace game
