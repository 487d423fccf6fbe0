// GlFrameTest: a hidden window with a GL 3.3 core (or ES 3.0, see test_gl_context.h) context,
// an empty assets folder and the engine's meshes, for tests that draw whole frames through the
// GL renderer. It skips where this machine (or the address sanitizer) cannot give it a
// context, and fails where it gives another kind than asked for.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "engine/mesh/mesh_library.h"
#include "tests/backends/test_gl_context.h"
#include "tests/support/require_all.h"

namespace lagoon {

class GlFrameTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96, kHeight = 160;

  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // Software GL's driver frees and keeps memory in ways the sanitizer reports as ours; the
    // normal build runs these, and the window smoke test runs the GL paths under it.
    GTEST_SKIP() << "GL driver under the address sanitizer";
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) LAGOON_SKIP_OR_FAIL("no video: " << SDL_GetError());
    video_ = true;
    AskForTestGlContext();
    window_ = SDL_CreateWindow("render test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) LAGOON_SKIP_OR_FAIL("no window: " << SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) LAGOON_SKIP_OR_FAIL("no GL context: " << SDL_GetError());
    if (const std::string problem = TestGlContextProblem(); !problem.empty()) GTEST_FAIL() << problem;
    assets_ = std::filesystem::temp_directory_path() / ("lagoon_render_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets_);
    RegisterEngineMeshes(meshes_);
  }
  void TearDown() override {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!assets_.empty()) std::filesystem::remove_all(assets_);
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool video_ = false;
  std::filesystem::path assets_;
  MeshLibrary meshes_;
  Log log_;
};

}  // namespace lagoon
