#include "game/ads/AdBanner.h"

#include "engine/scene/fields.h"

namespace lagoon {

void AdBanner::DescribeFields(FieldVisitor& fields) {
  fields.Bool("show", show, FieldKind::State);
  fields.Bool("loaded", loaded, FieldKind::State);
}

// Loading the ad and showing the view arrive with the ad placements.
void AdBanner::Show() { show = true; }

}  // namespace lagoon
