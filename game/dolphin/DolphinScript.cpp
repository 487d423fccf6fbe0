// DolphinScript: the dolphin's actions, their choreography and its animator flags.
#include "game/dolphin/DolphinScript.h"

#include <string_view>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "game/core/ManagerScript.h"
#include "game/ui/ButtonHandScript.h"
#include "game/ui/CollectionScript.h"
#include "game/ui/CommandScript.h"
#include "game/ui/RewardCardScript.h"
#include "game/water/PointManagerScript.h"

namespace lagoon {

namespace {

constexpr double kStartSoundAt = 0.2;  // se_swim of every trick
constexpr double kMoveAt = 0.5;        // the turn and the animation flag of every trick
const Vec3 kShortParticleHome{0.0f, 0.06f, 0.0f};
constexpr std::string_view kStrokeFlag = "isTouch";

}  // namespace

// One row per trick; the steps only some tricks have are keyed on `action`.
struct DolphinScript::Trick {
  ACTION_TYPE action;
  int32_t particle;     // effect started at kMoveAt
  bool circles;         // rides SwimCenter0 round; otherwise spins on the spot
  float yaw_to;         // absolute heading the turned object is taken to, full-turn mode
  float turn_seconds;
  const char* flag;
  double end_sound_at;  // se_swim_end, scheduled only if sound is on then; < 0: none
  double reset_at;      // kMoveAt + turn_seconds: the turn and the reset end together
};

namespace {

using A = DolphinScript::ACTION_TYPE;

}  // namespace

void DolphinScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "handscript", handscript);
  ReferenceField(fields, "SwimCenter0", SwimCenter0);
  ReferenceField(fields, "SwimCenter1", SwimCenter1);
  ReferenceField(fields, "MouthPos", MouthPos);
  ReferenceField(fields, "HeartParticle", HeartParticle);
  ReferenceField(fields, "commandsc", commandsc);
  ReferenceField(fields, "point", point);
  ReferenceField(fields, "LongParticle", LongParticle);
  ReferenceField(fields, "ShortParticle", ShortParticle);
  ReferenceField(fields, "DiveParticle", DiveParticle);
  ReferenceField(fields, "Collection", Collection);
  ReferenceField(fields, "CollectionItem", CollectionItem);
  ReferenceField(fields, "GetCollectionObj", GetCollectionObj);
  ReferenceField(fields, "GetCollectionParticle", GetCollectionParticle);
  ReferenceField(fields, "ButtonCollection", ButtonCollection);
  ReferenceField(fields, "GetCollectionParticleItem", GetCollectionParticleItem);
  ReferenceField(fields, "RewardCard", RewardCard);
  fields.Int("collection_id", collection_id, FieldKind::State);
  ReferenceField(fields, "audiosource", audiosource);
  fields.String("se_food", se_food, FieldKind::Setting);
  fields.String("se_touch", se_touch, FieldKind::Setting);
  fields.String("se_throw", se_throw, FieldKind::Setting);
  fields.String("se_swim", se_swim, FieldKind::Setting);
  fields.String("se_swim_end", se_swim_end, FieldKind::Setting);
  fields.String("se_swimjump", se_swimjump, FieldKind::Setting);
  ReferenceField(fields, "animator", animator, FieldKind::State);
  fields.Vector3("init_position", init_position, FieldKind::State);
  fields.Vector3("init_rotation", init_rotation, FieldKind::State);
  fields.Bool("HandFlag", HandFlag, FieldKind::State);
  fields.Float("stroke_time", stroke_time, FieldKind::State);
  fields.Float("stroke_time_border", stroke_time_border, FieldKind::State);
  EnumField(fields, "dolphin_state", dolphin_state, FieldKind::State);
}

void DolphinScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<DolphinScript>()
      .Operation("DolphinInit", &DolphinScript::DolphinInit)
      .Operation("CollectionEvent", &DolphinScript::CollectionEvent)
      .Operation("GetCollection", &DolphinScript::GetCollection)
      .Operation("DolphinTap", &DolphinScript::DolphinTap)
      .Operation("DolphinStroke", &DolphinScript::DolphinStroke)
      .Operation("SetActionMove", &DolphinScript::SetActionMove)
      .Operation("ReSetAction", &DolphinScript::ReSetAction)
      .Operation("SetAnimatorString", &DolphinScript::SetAnimatorString)
      .Operation("SetParticle", &DolphinScript::SetParticle)
      .Operation("JumpSE0", &DolphinScript::JumpSE0)
      .Operation("JumpSE1", &DolphinScript::JumpSE1);
}

void DolphinScript::Awake() { animator = Owner().GetComponent<Animator>(); }

void DolphinScript::Start() { DolphinInit(); }

// [Actions] ----------------------------------------------------------------------------

void DolphinScript::SetActionMove(ACTION_TYPE action_type) {
  static const Trick kTricks[] = {
      {A::SWIM_TYPE0, 0, true, 360.0f, 3.0f, "isHighspeedSwimming", 2.0, 3.5},
      {A::SWIM_TYPE1, 0, true, 360.0f, 3.0f, "isSupineSwimming", 2.0, 3.5},
      {A::ROTATE_TYPE0, 1, false, 920.0f, 3.0f, "isRotate", -1.0, 3.5},
      {A::JUMP_TYPE0, 0, true, 360.0f, 4.0f, "isJump", 3.0, 4.5},
      {A::SWIM_TYPE2, 1, true, 360.0f, 4.0f, "isTreadWater", 3.0, 4.5},
      {A::JUMP_TYPE1, 0, true, 360.0f, 5.0f, "isHiJump", 4.0, 5.5},
  };
  switch (action_type) {
    case ACTION_TYPE::IDLE:
      // Pose, parent and effects stay as they are: putting those back is ReSetAction's job.
      stroked_over_ = ACTION_TYPE::IDLE;
      dolphin_state = ACTION_TYPE::IDLE;
      SetAnimatorString("Idle");
      return;
    case ACTION_TYPE::EAT:
      // No end of its own: the controller's transitions finish the clip, the state waits
      // for the next action.
      stroked_over_ = ACTION_TYPE::IDLE;
      dolphin_state = ACTION_TYPE::EAT;
      SetAnimatorString("isEating");
      if (SoundOn()) PlaySe(se_food);
      return;
    case ACTION_TYPE::TOY:
      stroked_over_ = ACTION_TYPE::IDLE;
      StartToyFetch();
      return;
    case ACTION_TYPE::TOUCH_STROKE:
    case ACTION_TYPE::START:
      return;  // set directly by the stroke and the entrance, never started here
    default:
      break;
  }
  for (const Trick& trick : kTricks) {
    if (trick.action == action_type) {
      StartTrick(trick);
      return;
    }
  }
}

void DolphinScript::StartTrick(const Trick& trick) {
  stroked_over_ = ACTION_TYPE::IDLE;
  dolphin_state = trick.action;
  SetParticle(true, trick.particle, static_cast<float>(kMoveAt));
  if (trick.circles) Owner().SetParent(SwimCenter0.Object(), true);

  // Everything is scheduled now and never cancelled, so the steps end with the dolphin and
  // read the table row through a pointer into static storage.
  const Trick* row = &trick;
  After(kStartSoundAt, [this] {
    if (SoundOn()) PlaySe(se_swim);
  });
  After(kMoveAt, [this, row] {
    GameObject* turned = row->circles ? SwimCenter0.Object() : &Owner();
    if (turned != nullptr) {
      GetScene().Tweens().Rotate(*turned, Vec3(0.0f, row->yaw_to, 0.0f), row->turn_seconds, RotateMode::FullTurn);
    }
    SetAnimatorString(row->flag);
  });

  // The mute setting at the call decides whether these cues exist at all.
  const bool sound_on = SoundOn();
  auto schedule_sound = [&](double at, std::string DolphinScript::*clip) {
    if (sound_on) After(at, [this, clip] { PlaySe(this->*clip); });
  };
  switch (trick.action) {
    case ACTION_TYPE::ROTATE_TYPE0:
      // Extra strokes of the spin.
      schedule_sound(1.0, &DolphinScript::se_swim);
      schedule_sound(1.7, &DolphinScript::se_swim);
      break;
    case ACTION_TYPE::SWIM_TYPE2:
      StartTreadWaterHeights();
      break;
    case ACTION_TYPE::JUMP_TYPE1:
      After(2.4, [this] { JumpSE0(); });
      After(3.1, [this] { JumpSE1(); });
      break;
    default:
      break;
  }
  if (trick.end_sound_at >= 0.0) schedule_sound(trick.end_sound_at, &DolphinScript::se_swim_end);
  After(trick.reset_at, [this] { ReSetAction(); });
}

void DolphinScript::StartTreadWaterHeights() {
  // The dolphin rises one unit out of the water while its splash sinks one unit below it,
  // and both come back; the way back starts before the way up ends and overrides it.
  TweenSystem& tweens = GetScene().Tweens();
  GameObject& body = Owner();
  tweens.MoveY(body, 3.5f, 3.0f).SetDelay(1.0f);
  tweens.MoveY(body, 2.5f, 1.0f).SetDelay(3.5f);
  if (GameObject* splash = ShortParticle.Object()) {
    const Vec3 at = splash->LocalPosition();
    tweens.LocalMove(*splash, Vec3(at.x, -1.0f, at.z), 3.0f).SetDelay(1.0f);
    tweens.LocalMove(*splash, Vec3(at.x, 0.0f, at.z), 1.0f).SetDelay(3.5f);
  }
}

void DolphinScript::ReSetAction() {
  GameObject& body = Owner();
  body.SetParent(nullptr, true);
  SetActionMove(ACTION_TYPE::IDLE);
  body.SetLocalPosition(init_position);
  body.SetLocalEuler(init_rotation);
  body.SetLocalScale(Vec3(1.0f));
  if (CommandScript* command = commandsc.Get()) command->ButtonState(true);
  if (AudioSource* source = audiosource.Get()) source->Stop();
  SetParticle(false, -1, 0.0f);
}

// [Effects] ----------------------------------------------------------------------------

void DolphinScript::SetAnimatorString(const std::string& value) {
  if (value != kStrokeFlag) action_flag_ = value;  // what a stroke's end gives back
  Animator* controller = animator.Get();
  if (controller == nullptr) return;
  for (const Animator::Parameter& parameter : controller->Parameters()) controller->SetBool(parameter.name, false);
  if (value != "Idle") controller->SetBool(value, true);
}

// type -1: at `delay` stop all three and put ShortParticle home, whatever `flag` says.
// flag true: stop all three now, then at `delay` play the one of `type` (0, 1, 2; others
// none). flag false: at `delay` stop the one of `type` (others: nothing).
void DolphinScript::SetParticle(bool flag, int32_t type, float delay) {
  if (type == -1) {
    After(delay, [this] {
      StopAllParticles();
      if (GameObject* splash = ShortParticle.Object()) splash->SetLocalPosition(kShortParticleHome);
    });
    return;
  }
  const bool known = ParticleOfType(type) != nullptr;
  if (flag) StopAllParticles();
  if (!known) return;
  After(delay, [this, type, flag] {
    if (ParticleSystem* effect = ParticleOfType(type)->Get()) {
      if (flag) {
        effect->Play();
      } else {
        effect->Stop();
      }
    }
  });
}

void DolphinScript::JumpSE0() {
  if (AudioSource* source = audiosource.Get()) source->Stop();
  SetParticle(false, 0, 0.0f);
}

void DolphinScript::JumpSE1() {
  if (SoundOn()) PlaySe(se_swimjump);
  After(0.2, [this] { SetParticle(true, 2, 0.0f); });
  After(0.4, [this] { SetParticle(true, 0, 0.0f); });
}

// [Helpers] ----------------------------------------------------------------------------

void DolphinScript::After(double seconds, Callback step) {
  GetScene().Timers().Timer(seconds, std::move(step)).AddTo(*this);
}

bool DolphinScript::SoundOn() const {
  const ManagerScript* manager = ms.Get();
  return manager == nullptr || manager->GetSoundMuteFlag() == 0;
}

void DolphinScript::PlaySe(const std::string& clip) {
  if (AudioSource* source = audiosource.Get()) source->PlayOneShot(clip);
}

Handle<ParticleSystem>* DolphinScript::ParticleOfType(int32_t type) {
  switch (type) {
    case 0: return &LongParticle;
    case 1: return &ShortParticle;
    case 2: return &DiveParticle;
    default: return nullptr;
  }
}

void DolphinScript::StopAllParticles() {
  for (Handle<ParticleSystem>* effect : {&LongParticle, &ShortParticle, &DiveParticle}) {
    if (ParticleSystem* p = effect->Get()) p->Stop();
  }
}

}  // namespace lagoon
