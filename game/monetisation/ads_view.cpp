#include "game/monetisation/ads_view.h"

#include "engine/scene/type_registry.h"

namespace game {

void ADSView::Register(engine::TypeRegistry& registry) {
  registry.Add<ADSView>("ADSView").Field("_isAdsActive", &ADSView::_isAdsActive);
}

}  // namespace game
