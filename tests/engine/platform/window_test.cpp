// The headless window: posted events arrive once enough frames were presented, in posting
// order; a press held when focus goes is cancelled once; images are checked and remembered.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/platform/window.h"

namespace lagoon {
namespace {

// Drives HeadlessWindow through its public calls alone, with events that carry just a kind and
// leave the other AppEvent fields at their defaults. Each test builds its own window, so no queue,
// press or image list passes between tests. Events go in through Post, Present moves time on, and
// PollEvent hands out what is due until it returns nothing.
AppEvent Event(AppEventKind kind) {
  AppEvent event;
  event.kind = kind;
  return event;
}

TEST(HeadlessWindow, HasAFixedSizeAndNoEventsOfItsOwn) {
  HeadlessWindow window(320, 480);
  const WindowMetrics metrics = window.Metrics();
  EXPECT_EQ(metrics.window_width, 320);
  EXPECT_EQ(metrics.window_height, 480);
  EXPECT_EQ(metrics.drawable_width, 320);
  EXPECT_EQ(metrics.drawable_height, 480);
  EXPECT_TRUE(window.Shown());
  EXPECT_FALSE(window.PollEvent());
  window.ToggleFullscreen();
  EXPECT_TRUE(window.Fullscreen());
  EXPECT_EQ(window.Metrics().drawable_width, 320) << "fullscreen keeps the size";
}

TEST(HeadlessWindow, PostedEventsWaitForTheirFrame) {
  HeadlessWindow window(10, 10);
  // Posted first but due last: the delay of 2 outranks posting order, which decides only between
  // the two events with delay 0.
  window.Post(Event(AppEventKind::Quit), 2);
  window.Post(Event(AppEventKind::Resized), 0);
  window.Post(Event(AppEventKind::ToggleFullscreen), 0);

  std::vector<std::vector<AppEventKind>> per_frame;
  for (int frame = 0; frame < 4; ++frame) {
    std::vector<AppEventKind> kinds;
    while (auto event = window.PollEvent()) kinds.push_back(event->kind);
    per_frame.push_back(kinds);
    window.Present();
  }
  const std::vector<std::vector<AppEventKind>> expected = {
      {AppEventKind::Resized, AppEventKind::ToggleFullscreen}, {}, {AppEventKind::Quit}, {}};
  EXPECT_EQ(per_frame, expected);
  EXPECT_EQ(window.Presents(), 4);
}

TEST(HeadlessWindow, CancelsOnlyAPressItDeliveredAndDidNotSeeLifted) {
  HeadlessWindow window(10, 10);
  EXPECT_FALSE(window.CancelPointer()) << "nothing pressed";
  window.Post(Event(AppEventKind::PointerDown));
  // The press has to be polled first, since CancelPointer is expected to act on a press that was
  // delivered.
  ASSERT_TRUE(window.PollEvent());
  EXPECT_TRUE(window.CancelPointer());
  EXPECT_FALSE(window.CancelPointer()) << "cancelled once";

  window.Post(Event(AppEventKind::PointerDown));
  window.Post(Event(AppEventKind::PointerUp));
  // Empties the queue so that both the press and its lift count as delivered.
  while (window.PollEvent()) {
  }
  EXPECT_FALSE(window.CancelPointer()) << "lifted already";
}

TEST(HeadlessWindow, RemembersTheImagesItIsAskedToWriteAndRefusesShortOnes) {
  HeadlessWindow window(10, 10);
  // 3 x 2 pixels at 4 bytes each is 24 bytes; the 3 x 3 image below would need 36.
  const std::vector<uint8_t> pixels(3 * 2 * 4, 0x80);
  EXPECT_EQ(window.WritePng("a.png", 3, 2, pixels), "");
  EXPECT_NE(window.WritePng("b.png", 3, 3, pixels), "");
  // A width of 0 is refused even though the buffer holds more than enough bytes.
  EXPECT_NE(window.WritePng("c.png", 0, 2, pixels), "");
  ASSERT_EQ(window.Images().size(), 1u);
  EXPECT_EQ(window.Images()[0].file, "a.png");
  EXPECT_EQ(window.Images()[0].width, 3);
  EXPECT_EQ(window.Images()[0].height, 2);
}

}  // namespace
}  // namespace lagoon
