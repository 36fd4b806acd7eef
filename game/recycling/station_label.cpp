/*
 * Polls a warehouse place's box count every frame and writes it, after the title, to a text label.
 */
#include "game/recycling/station_label.h"

#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"

namespace game {

void StationLabel::Register(engine::TypeRegistry& registry) {
  registry.Add<StationLabel>("StationLabel")
      .Field("place", &StationLabel::place)
      .Field("label", &StationLabel::label)
      .Field("title", &StationLabel::title);
}

// An empty title gives the bare number, "3", with no leading space.
std::string StationLabel::Caption(const std::string& title, int count) {
  const std::string number = std::to_string(count);
  return title.empty() ? number : title + " " + number;
}

void StationLabel::Update() {
  const WarehousePlace* counted = place.get();
  engine::TextLabel* sign = label.get();
  if (!counted || !sign) return;
  // Boxes arrive a few times a second at most: rewrite the text only then.
  const int count = counted->ItemInWarehouse();
  // `shown_` starts at -1, which no count equals, so even an empty place gets its 0 written.
  if (count == shown_) return;
  shown_ = count;
  sign->SetText(Caption(title, count));
}

}  // namespace game
