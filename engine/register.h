// Component registration: each engine module's register.cpp lists its component types (a
// class with operations adds them in its own RegisterType); RegisterEngineComponents
// registers them all.
#pragma once

namespace lagoon {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);     // Animator
void RegisterAudioComponents(ComponentRegistry& registry);    // AudioSource
void RegisterFxComponents(ComponentRegistry& registry);       // ParticleSystem
void RegisterInputComponents(ComponentRegistry& registry);    // PointerHandler, PlayArea
void RegisterPhysicsComponents(ComponentRegistry& registry);  // colliders, rigid bodies
void RegisterRenderComponents(ComponentRegistry& registry);   // Camera, MeshRenderer, ParticleLook, SpriteRenderer
void RegisterUiComponents(ComponentRegistry& registry);       // Canvas, RectTransform, Image, Button, Text

// Every component type the engine provides.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace lagoon
