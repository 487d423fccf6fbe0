// Field declarations. Each component lists its fields once, in DescribeFields; visitors
// built on this one list load them from scene data, validate references and dump state.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/vec.h"
#include "engine/scene/event_binding.h"
#include "engine/scene/game_object.h"

namespace lagoon {

enum class FieldKind {
  Setting,  // set in the scene file (and shown in the dump)
  State,    // runtime state: shown in the dump only
};

// A reference field, type-erased: what it may point at and how to point it.
class ReferenceSlot {
 public:
  virtual ~ReferenceSlot() = default;
  virtual std::string_view TargetType() const = 0;               // "GameObject" or a component type
  virtual bool Bind(GameObject* object) = 0;                     // false: object lacks that component
  virtual GameObject* Target() const = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Bool(std::string_view name, bool& value, FieldKind kind) = 0;
  virtual void Int(std::string_view name, int32_t& value, FieldKind kind) = 0;
  virtual void Float(std::string_view name, float& value, FieldKind kind) = 0;
  virtual void String(std::string_view name, std::string& value, FieldKind kind) = 0;
  virtual void Vector2(std::string_view name, Vec2& value, FieldKind kind) = 0;
  virtual void Vector3(std::string_view name, Vec3& value, FieldKind kind) = 0;
  virtual void BoolArray(std::string_view name, std::span<bool> values, FieldKind kind) = 0;
  virtual void Reference(std::string_view name, ReferenceSlot& slot, FieldKind kind) = 0;
  // A list of references; `resize` and `slot` give access to its elements.
  class ReferenceList {
   public:
    virtual ~ReferenceList() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t size) = 0;
    virtual ReferenceSlot& Slot(size_t index) = 0;
  };
  virtual void References(std::string_view name, ReferenceList& list, FieldKind kind) = 0;
  // A list of strings (names, sprite names, ...).
  class StringList {
   public:
    virtual ~StringList() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t size) = 0;
    virtual std::string& At(size_t index) = 0;
  };
  virtual void Strings(std::string_view name, StringList& list, FieldKind kind) = 0;
  // Operations to call when something happens (a click, a press on the play area).
  virtual void Event(std::string_view name, EventBinding& binding, FieldKind kind) = 0;
};

// [Helpers for the typed fields a component declares]

template <class E>
void EnumField(FieldVisitor& fields, std::string_view name, E& value, FieldKind kind) {
  static_assert(std::is_enum_v<E>);
  auto raw = static_cast<int32_t>(value);
  fields.Int(name, raw, kind);
  value = static_cast<E>(raw);
}

// A tint as two fields, since field vectors have two or three components: "color" (RGB)
// and "alpha".
inline void ColorField(FieldVisitor& fields, Vec4& color, FieldKind kind) {
  Vec3 rgb(color);
  fields.Vector3("color", rgb, kind);
  fields.Float("alpha", color.w, kind);
  color = Vec4(rgb, color.w);
}

template <class T>
class HandleSlot final : public ReferenceSlot {
 public:
  explicit HandleSlot(Handle<T>& handle) : handle_(&handle) {}
  std::string_view TargetType() const override {
    if constexpr (std::is_same_v<T, GameObject>) {
      return "GameObject";
    } else {
      return T::kTypeName;
    }
  }
  bool Bind(GameObject* object) override {
    if (object == nullptr) {
      *handle_ = Handle<T>();
      return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      *handle_ = Handle<T>(object);
    } else {
      T* component = object->GetComponent<T>();
      if (component == nullptr) return false;
      *handle_ = Handle<T>(component);
    }
    return true;
  }
  GameObject* Target() const override { return handle_->Object(); }

 private:
  Handle<T>* handle_;
};

template <class T>
void ReferenceField(FieldVisitor& fields, std::string_view name, Handle<T>& handle,
                    FieldKind kind = FieldKind::Setting) {
  HandleSlot<T> slot(handle);
  fields.Reference(name, slot, kind);
}

// A reference to a component named by its type, for a module that must not include the
// component's own header (a canvas naming its camera).
class NamedComponentSlot final : public ReferenceSlot {
 public:
  NamedComponentSlot(Handle<Component>& handle, std::string_view type_name) : handle_(&handle), type_(type_name) {}
  std::string_view TargetType() const override { return type_; }
  bool Bind(GameObject* object) override {
    Component* component = object != nullptr ? object->GetComponent(type_) : nullptr;
    if (object != nullptr && component == nullptr) return false;
    *handle_ = Handle<Component>(component);
    return true;
  }
  GameObject* Target() const override { return handle_->Object(); }

 private:
  Handle<Component>* handle_;
  std::string_view type_;
};

inline void ReferenceField(FieldVisitor& fields, std::string_view name, Handle<Component>& handle,
                           std::string_view type_name, FieldKind kind = FieldKind::Setting) {
  NamedComponentSlot slot(handle, type_name);
  fields.Reference(name, slot, kind);
}

template <class T>
void ReferenceListField(FieldVisitor& fields, std::string_view name, std::vector<Handle<T>>& handles,
                        FieldKind kind = FieldKind::Setting) {
  class List final : public FieldVisitor::ReferenceList {
   public:
    explicit List(std::vector<Handle<T>>& h) : handles_(h) {}
    size_t Size() const override { return handles_.size(); }
    void Resize(size_t size) override {
      handles_.resize(size);
      slots_.clear();
      for (auto& h : handles_) slots_.emplace_back(h);
    }
    ReferenceSlot& Slot(size_t index) override {
      if (slots_.size() != handles_.size()) Resize(handles_.size());
      return slots_[index];
    }

   private:
    std::vector<Handle<T>>& handles_;
    std::vector<HandleSlot<T>> slots_;
  };
  List list(handles);
  fields.References(name, list, kind);
}

}  // namespace lagoon

namespace lagoon {

inline void StringListField(FieldVisitor& fields, std::string_view name, std::vector<std::string>& values,
                            FieldKind kind = FieldKind::Setting) {
  class List final : public FieldVisitor::StringList {
   public:
    explicit List(std::vector<std::string>& v) : values_(v) {}
    size_t Size() const override { return values_.size(); }
    void Resize(size_t size) override { values_.resize(size); }
    std::string& At(size_t index) override { return values_[index]; }

   private:
    std::vector<std::string>& values_;
  };
  List list(values);
  fields.Strings(name, list, kind);
}

}  // namespace lagoon
