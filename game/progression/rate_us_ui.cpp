/*
 * Turns star touches into a rating and a submit into a saved flag, which RateUsManager checks at
 * its start. A good rating also leads to the store page, provided the application's identifier
 * passes the check in StorePageAddress.
 */
#include "game/progression/rate_us_ui.h"

#include <string>

#include "engine/core/world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "game/core/saved_keys.h"
#include "game/progression/store_page.h"

namespace game {

void RateUsUI::Register(engine::TypeRegistry& registry) {
  registry.Add<RateUsUI>("RateUsUI")
      .Field("stars", &RateUsUI::stars)
      .Field("animator", &RateUsUI::animator)
      .Method("SetStar", &RateUsUI::SetStar)
      .Method("SubmitRating", &RateUsUI::SubmitRating)
      .Method("TogglePopUp", &RateUsUI::TogglePopUp);
}

void RateUsUI::Start() { _rateUsShown = Load(world().prefs(), SavedKeys::RateUsShown); }

void RateUsUI::SetStar(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= stars.size()) {
    world().log().Warning("RateUsUI: no star " + std::to_string(id) + "; the rating stays " +
                          std::to_string(_rating));
    return;
  }
  // Touching id 2 rates 3: stars 0 to 2 light up and later ones go dark, so a lower choice also
  // takes back a higher one.
  _rating = id + 1;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (stars[i]) stars[i]->SetActive(i <= static_cast<std::size_t>(id));
  }
}

void RateUsUI::SubmitRating() {
  TogglePopUp(false);
  _rateUsShown = 1;
  // Saved for a low rating too, so the prompt does not return in later runs.
  Save(world().prefs(), SavedKeys::RateUsShown, 1);
  // A 3 stops here; a 4, or the untouched default of 5, goes on to the store.
  if (_rating > kStoreRatingAbove) OpenStorePage();
}

void RateUsUI::TogglePopUp(bool on) { ShowWindowAnimator(animator.get(), on); }

void RateUsUI::OpenStorePage() {
  const std::string identifier = world().application().identifier();
  if (const auto address = StorePageAddress(identifier)) {
    world().application().OpenURL(*address);
  } else {
    world().log().Warning(
        "RateUsUI: the application identifier is not a plain reverse-domain name; the store "
        "page is not opened");
  }
}

}  // namespace game
