// A move-only callable stored in a fixed inline buffer: no heap allocation, ever. Timers,
// tweens and observers keep their callbacks in these so a steady-state frame allocates
// nothing. A capture that does not fit is a compile error, not a silent allocation.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace lagoon {

template <class Signature, size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() = default;
  InplaceFunction(std::nullptr_t) {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
    static_assert(sizeof(D) <= Capacity, "callback capture too large for InplaceFunction");
    static_assert(alignof(D) <= alignof(std::max_align_t), "callback capture over-aligned");
    static_assert(std::is_nothrow_move_constructible_v<D>, "callback must be nothrow movable");
    ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
    ops_ = &OpsFor<D>::kOps;
  }

  InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
  InplaceFunction& operator=(InplaceFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InplaceFunction(const InplaceFunction&) = delete;
  InplaceFunction& operator=(const InplaceFunction&) = delete;
  ~InplaceFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }

  R operator()(Args... args) { return ops_->invoke(buffer_, std::forward<Args>(args)...); }

  void Reset() {
    if (ops_ != nullptr) {
      ops_->destroy(buffer_);
      ops_ = nullptr;
    }
  }

 private:
  struct Ops {
    R (*invoke)(void*, Args&&...);
    void (*move)(void* from, void* to);
    void (*destroy)(void*);
  };

  template <class D>
  struct OpsFor {
    static R Invoke(void* p, Args&&... args) { return (*static_cast<D*>(p))(std::forward<Args>(args)...); }
    static void Move(void* from, void* to) {
      ::new (to) D(std::move(*static_cast<D*>(from)));
      static_cast<D*>(from)->~D();
    }
    static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
    static constexpr Ops kOps{&Invoke, &Move, &Destroy};
  };

  void MoveFrom(InplaceFunction& other) {
    if (other.ops_ != nullptr) {
      other.ops_->move(other.buffer_, buffer_);
      ops_ = other.ops_;
      other.ops_ = nullptr;
    }
  }

  alignas(std::max_align_t) unsigned char buffer_[Capacity];
  const Ops* ops_ = nullptr;
};

// The callback type timers, tweens and UI events use.
using Callback = InplaceFunction<void(), 96>;

}  // namespace lagoon
