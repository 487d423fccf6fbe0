// The tween record pool: taking a record, killing it (a kill while user code may run only
// retires it), handing it back, and keeping the creation-order list short.
#include <memory>
#include <utility>

#include "engine/tween/tween_impl.h"

namespace lagoon {

using tween_detail::ColdChunk;
using tween_detail::ColdRecord;
using tween_detail::HotRecord;
using tween_detail::Kind;
using tween_detail::SequenceItem;
using tween_detail::kNoRecord;

TweenId TweenSystem::Impl::Allocate(Kind kind, Ease ease) {
  const TweenId id = hot.Allocate();  // a fresh HotRecord
  if ((id.Index() >> tween_detail::kChunkShift) >= cold_chunks.size()) {
    cold_chunks.push_back(std::make_unique<ColdChunk>());
  }
  HotRecord& h = hot[id.Index()];
  h.kind = kind;
  h.ease = ease;
  if (active.size() == active.capacity() && depth == 0) CompactActive();
  active.push_back(id);
  return id;
}

void TweenSystem::Impl::Kill(uint32_t i) {
  if (!hot.LiveAt(i)) return;
  hot.Retire(i);  // every handle and active entry now reads as dead
  if (hot[i].kind == Kind::Sequence) {
    for (const SequenceItem& item : Cold(i).items) {
      if (!item.is_callback && Alive(item.child)) Kill(item.child.Index());
    }
  }
  if (depth > 0) {
    graveyard.push_back(i);
  } else {
    Release(i);
  }
}

void TweenSystem::Impl::Release(uint32_t i) {
  ColdRecord& c = Cold(i);
  c.on_complete.Reset();
  c.setter.Reset();
  c.link = {};
  c.rect = {};
  c.parent = kNoRecord;
  if (c.items.capacity() > 0) {
    c.items.clear();
    spare_items.push_back(std::move(c.items));
    c.items.clear();
  }
  HotRecord& h = hot[i];
  h.flags = 0;
  h.target = {};
  hot.Recycle(i);
}

void TweenSystem::Impl::Flush() {
  if (depth > 0) return;
  // Release never adds to the graveyard, so this terminates.
  for (size_t k = 0; k < graveyard.size(); ++k) Release(graveyard[k]);
  graveyard.clear();
}

void TweenSystem::Impl::CompactActive() {
  size_t keep = 0;
  for (const TweenId id : active) {
    if (Alive(id) && !Owned(id.Index())) active[keep++] = id;
  }
  active.resize(keep);
}

}  // namespace lagoon
