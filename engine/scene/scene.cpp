// Scene: object slots and the hierarchy, the component lifecycle and the frame.
#include "engine/scene/scene.h"

#include <algorithm>

namespace lagoon {

// Keeps objects in pooled slots looked up by id and carries their components from creation through
// the frame to destruction. New components wait in incoming_ until MergeIncoming sorts them into
// the frame lists, which RunStarts and the Notify calls do before walking a list. Step then runs
// the hooks, starts, updates, systems and late updates in that order. Destroy only marks an object
// and its children in doomed_; ApplyDestruction, the last act of Step, runs their final callbacks,
// purges the lists and frees the slots.
GameObject* ResolveObject(const Scene* scene, ObjectId id) {
  return scene != nullptr ? scene->Resolve(id) : nullptr;
}

Scene::Scene(Log& log) : log_(&log) {}

Scene::Scene(Log& log, LocalDateTime wall_start) : log_(&log), wall_(wall_start) {}

Scene::~Scene() {
  // Tear down from the roots so every component sees OnDestroy while its peers still exist.
  std::vector<GameObject*> roots = roots_;
  for (GameObject* root : roots) MarkForDestruction(*root);
  ApplyDestruction();
}

// [Objects] ----------------------------------------------------------------------------

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  const ObjectId id = objects_.Allocate();
  std::unique_ptr<GameObject>& slot = objects_[id.Index()];
  slot = std::make_unique<GameObject>(*this, id, std::move(name));
  GameObject& object = *slot;
  // Every object starts as a root, matching its null parent_. SetParent then moves it, with false
  // so that the local pose stays as it is.
  roots_.push_back(&object);
  if (parent != nullptr) object.SetParent(parent, false);
  return object;
}

GameObject* Scene::Resolve(ObjectId id) const {
  const std::unique_ptr<GameObject>* slot = objects_.Find(id);
  return slot != nullptr ? slot->get() : nullptr;
}

// The pending flag lets an object enter doomed_ once however often it is destroyed, and ends the
// recursion at subtrees already marked.
void Scene::MarkForDestruction(GameObject& object) {
  if (object.destroy_pending_) return;
  object.destroy_pending_ = true;
  doomed_.push_back(&object);
  for (GameObject* child : object.children_) MarkForDestruction(*child);
}

void Scene::Destroy(GameObject& object) { MarkForDestruction(object); }

void Scene::DestroyImmediate(GameObject& object) {
  MarkForDestruction(object);
  ApplyDestruction();
}

void Scene::ApplyDestruction() {
  // OnDestroy may destroy more objects; keep going until nothing is left.
  while (!doomed_.empty()) {
    std::vector<GameObject*> batch;
    // Swapping leaves doomed_ empty for whatever the callbacks destroy, so the batch being walked
    // never grows; the outer loop picks up the rest.
    batch.swap(doomed_);
    for (GameObject* object : batch) {
      for (const auto& component : object->components_) {
        // Only live components hear OnDisable and only awoken ones OnDestroy, so an object that
        // was never active goes without either. live_ is cleared first so that a deactivation from
        // inside OnDisable does not call it again.
        if (component->live_) {
          component->live_ = false;
          component->OnDisable();
        }
        if (component->awoken_) component->OnDestroy();
      }
    }
    // Nothing is flagged or freed until the whole batch has had its callbacks, which may still use
    // each other's objects.
    for (GameObject* object : batch) {
      for (const auto& component : object->components_) component->released_ = true;
    }
    DropReleased();  // one pass over the lists for the whole batch
    // Children were marked after their parents: release leaves first.
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) Release(**it);
  }
}

// The lists hold raw pointers, so this must run before Release frees the components. incoming_ is
// included because a component can die before its first merge, and remove_if keeps the survivors
// in sorted order.
void Scene::DropReleased() {
  auto released = [](const Component* c) { return c->released_; };
  for (std::vector<Component*>* list : {&components_, &unstarted_, &updating_, &late_updating_, &incoming_}) {
    list->erase(std::remove_if(list->begin(), list->end(), released), list->end());
  }
}

void Scene::Release(GameObject& object) {
  // Normally the children are gone by now. But Destroy(child) followed by Destroy(parent) queues
  // {child, parent}, and the reverse walk releases the parent first; the child must not keep a
  // pointer to it.
  for (GameObject* child : object.children_) {
    child->parent_ = nullptr;  // released before us
    child->TransformChanged();
  }
  object.children_.clear();
  object.DetachFromParent();
  const uint32_t index = object.id_.Index();
  objects_.Retire(index);  // every handle to the object now reads as none
  // Reset comes after Retire, so a handle used while the destructor runs gives none instead of a
  // half-destroyed object.
  objects_[index].reset();
  objects_.Recycle(index);
}

void Scene::RemoveRoot(GameObject& object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

GameObject* Scene::FindByPath(std::string_view path) const {
  const size_t slash = path.find('/');
  // For "Canvas/PointText" the slash is at 6: the root is "Canvas" and "PointText" is searched
  // below it. Without a slash, substr takes the whole path. Roots may share a name, so a failed
  // search moves on to the next one.
  const std::string_view root_name = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->Name() != root_name) continue;
    if (slash == std::string_view::npos) return root;
    if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  // Pushed in reverse so the first root, and later the first child, is popped first. Roots A
  // (children B, C) and D come out as A, B, C, D.
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* object = stack.back();
    stack.pop_back();
    out.push_back(object);
    stack.insert(stack.end(), object->children_.rbegin(), object->children_.rend());
  }
  return out;
}

std::vector<GameObject*> Scene::AllLoadedObjects() const {
  std::vector<GameObject*> out = AllObjects();
  if (templates_ != nullptr) {
    const std::vector<GameObject*> loaded = templates_->LoadedObjects();
    out.insert(out.end(), loaded.begin(), loaded.end());
  }
  return out;
}

GameObject* Scene::FindByName(std::string_view name) const {
  for (GameObject* object : AllObjects()) {
    if (object->Name() == name) return object;
  }
  return nullptr;
}

Component* Scene::FindComponent(std::string_view type_name) const {
  for (GameObject* object : AllObjects()) {
    if (Component* c = object->GetComponent(type_name)) return c;
  }
  return nullptr;
}

GameObject* Scene::Instantiate(std::string_view template_name, GameObject* parent) {
  if (templates_ == nullptr) return nullptr;
  GameObject* copy = templates_->Instantiate(*this, template_name, parent);
  if (copy != nullptr) copies_.push_back(copy->Id());
  return copy;
}

size_t Scene::LiveCopies() {
  // Ids are kept rather than pointers, so destroyed copies can be recognised and pruned here. A
  // copy only marked for destruction still counts until it is released.
  std::erase_if(copies_, [this](ObjectId id) { return Resolve(id) == nullptr; });
  return copies_.size();
}

// [Components] -------------------------------------------------------------------------

void Scene::OnComponentAdded(Component& component) {
  // Queued before Awake runs, so a component registered from inside Awake lands behind this one
  // and creation order holds.
  incoming_.push_back(&component);
  if (component.Owner().ActiveInHierarchy()) {
    component.awoken_ = true;
    component.Awake();
    component.live_ = true;
    component.OnEnable();
  }
}

void Scene::OnActivated(GameObject& object) {
  if (!object.ActiveInHierarchy()) return;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    // An inactive child cuts off its whole subtree, which stays asleep until that child is
    // activated itself.
    if (!current->active_) continue;
    for (const auto& component : current->components_) {
      if (!component->awoken_) {
        component->awoken_ = true;
        component->Awake();
      }
      if (!component->live_) {
        component->live_ = true;
        component->OnEnable();
      }
    }
    stack.insert(stack.end(), current->children_.begin(), current->children_.end());
  }
}

void Scene::OnDeactivating(GameObject& object) {
  // Must be called while active_in_hierarchy_ still reads true, or no component hears OnDisable.
  if (!object.ActiveInHierarchy()) return;  // already out of the frame
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    // The starting object is exempt, so the walk works even if its own active_ has already been
    // cleared.
    if (current != &object && !current->active_) continue;
    for (const auto& component : current->components_) {
      if (component->live_) {
        component->live_ = false;
        component->OnDisable();
      }
    }
    stack.insert(stack.end(), current->children_.begin(), current->children_.end());
  }
}

void Scene::MergeIncoming() {
  if (incoming_.empty()) return;
  auto insert_sorted = [](std::vector<Component*>& list, Component* component) {
    // upper_bound puts equals last: with orders {0, 0, 5}, a new 0 goes in at index 2, after the
    // older two.
    auto at = std::upper_bound(list.begin(), list.end(), component, [](const Component* a, const Component* b) {
      return a->ExecutionOrder() < b->ExecutionOrder();
    });
    list.insert(at, component);
  };
  for (Component* component : incoming_) {
    insert_sorted(components_, component);
    const uint8_t calls = component->FrameCalls();
    // A component with no frame calls is kept in components_ alone: it gets no Start, but still
    // hears pause, focus and quit.
    if (calls != 0) insert_sorted(unstarted_, component);
    if ((calls & Component::kCallsUpdate) != 0) insert_sorted(updating_, component);
    if ((calls & Component::kCallsLateUpdate) != 0) insert_sorted(late_updating_, component);
  }
  incoming_.clear();
}

template <class F>
void Scene::ForEachActive(const std::vector<Component*>& list, F&& f) {
  // Components added meanwhile wait in incoming_; destroyed ones stay until the frame ends,
  // unless destroyed on the spot, which shortens the list under us.
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    Component* component = list[i];
    // Tested at the moment of the call, so a component switched off by an earlier one in the same
    // walk is skipped.
    if (component->IsActiveAndEnabled()) f(*component);
  }
}

void Scene::RunStarts() {
  MergeIncoming();
  if (unstarted_.empty()) return;
  bool any = false;
  // Inactive components stay in unstarted_ and get Start in a later frame, once they are active.
  // Those added by a Start wait in incoming_ for the next RunStarts.
  ForEachActive(unstarted_, [&any](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      any = true;
      c.Start();
    }
  });
  if (any) {
    auto started = [](const Component* c) { return c->started_; };
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), started), unstarted_.end());
  }
}

// [Frame] ------------------------------------------------------------------------------

void Scene::SetPhaseHook(FramePhase phase, std::function<void()> hook) {
  hooks_[static_cast<int>(phase)] = std::move(hook);
}

void Scene::Step(double delta_seconds) {
  clock_.NextFrame();
  clock_.Advance(delta_seconds);
  wall_.Follow(clock_.Time());
  for (int phase = 0; phase < static_cast<int>(FramePhase::Count); ++phase) {
    if (hooks_[phase]) hooks_[phase]();
  }
  // Components added by the hooks above are merged here, so they can start and update in this same
  // frame.
  RunStarts();
  ForEachActive(updating_, [](Component& c) {
    // A component activated during this walk may not have started yet; it waits for the next
    // RunStarts, so Update never precedes Start.
    if (c.started_) c.Update();
  });
  // Timers, then tweens; a system made by an earlier one's callback still ticks this frame.
  for (const std::unique_ptr<SceneSystem>& system : systems_) {
    if (system != nullptr) system->Tick(clock_);
  }
  ForEachActive(late_updating_, [](Component& c) {
    if (c.started_) c.LateUpdate();
  });
  ApplyDestruction();
}

void Scene::NotifyPause(bool paused) {
  // Merging first lets components added since the last frame hear the notice too.
  MergeIncoming();
  ForEachActive(components_, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::NotifyFocus(bool focused) {
  MergeIncoming();
  ForEachActive(components_, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Scene::NotifyQuit() {
  MergeIncoming();
  ForEachActive(components_, [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace lagoon
