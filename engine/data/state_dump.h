// The state dump: every object of a scene, active or not, with its transform and each
// component's declared fields (settings and runtime state alike), as JSON.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace lagoon {

// The shortest decimal that reads back as `value`, so 0.9f dumps as 0.9.
nlohmann::ordered_json JsonFloat(float value);

nlohmann::ordered_json DumpVec(Vec3 v);

// One entry per object, in hierarchy order: path, name, active, position, rotation, scale,
// components (type -> fields).
nlohmann::ordered_json DumpObjects(const Scene& scene);

// The log and the sounds played, as "log", "log_dropped", "audio" (clip, source, time) and
// "audio_dropped": the recent windows and how many older entries fell out of them.
void DumpRecords(const Log& log, const NullAudioBackend& audio, nlohmann::ordered_json& dump);

// The declared fields of one component.
nlohmann::ordered_json DumpFields(Component& component);

// The dump as text, indented by `indent` (-1: on one line). A byte that is not UTF-8 (a log
// line may hold a folder's name in any encoding) is written as U+FFFD, so this never throws.
std::string DumpText(const nlohmann::ordered_json& dump, int indent = 2);

}  // namespace lagoon
