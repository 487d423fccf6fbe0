// The ads SDK interface the game talks to. Built in: a test ad network that serves clearly
// marked test ads, so the game's ad flow runs anywhere without a real network.
#pragma once

#include "engine/base/inplace_function.h"

namespace lagoon {

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  // Starts the SDK; `on_complete` runs on the main thread once it is ready.
  virtual void Initialize(Callback on_complete) = 0;
  virtual bool Initialized() const = 0;
};

class TestAdNetwork final : public AdsSdk {
 public:
  void Initialize(Callback on_complete) override {
    initialized_ = true;
    if (on_complete) on_complete();
  }
  bool Initialized() const override { return initialized_; }

 private:
  bool initialized_ = false;
};

}  // namespace lagoon
