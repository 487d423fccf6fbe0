// DolphinScript: the dolphin's action state machine. Every action is started through
// SetActionMove and plays itself out as a choreography of one-shot timers and tweens that
// are all scheduled at that call; the timed ones end with ReSetAction, which puts the
// dolphin back at its home pose, at rest.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/inplace_function.h"
#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_system.h"

namespace lagoon {

class Animator;
class AudioSource;
class ButtonHandScript;
class CollectionScript;
class CommandScript;
class ComponentRegistry;
class GameObject;
class ManagerScript;
class ParticleSystem;
class PointManagerScript;
class RewardCardScript;

class DolphinScript : public Component {
  LAGOON_COMPONENT(DolphinScript)

 public:
  enum class ACTION_TYPE : int32_t {
    IDLE = 0,
    TOUCH_STROKE = 1,
    SWIM_TYPE0 = 2,
    SWIM_TYPE1 = 3,
    ROTATE_TYPE0 = 4,
    JUMP_TYPE0 = 5,
    SWIM_TYPE2 = 6,
    JUMP_TYPE1 = 7,
    EAT = 8,
    TOY = 9,
    START = 10,
  };

  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Awake() override;
  void Start() override;

  // Starts an action; TOUCH_STROKE, START and unknown values change nothing.
  void SetActionMove(ACTION_TYPE action_type);
  // Back to rest at the home pose; steps of earlier actions still pending are left to run.
  void ReSetAction();
  // Clears every controller flag, then raises `value` unless it is "Idle".
  void SetAnimatorString(const std::string& value);
  ACTION_TYPE GetDolphinState() const { return dolphin_state; }
  // Particle type 0 long, 1 short, 2 dive, -1 all of them; see the .cpp for the rules.
  void SetParticle(bool flag, int32_t type, float delay);
  // Cues of the high jump: the take-off silences the source, the splash dives.
  void JumpSE0();
  void JumpSE1();

  // [Interactions] the entrance, strokes and collection rewards (DolphinInteractions.cpp).
  void Update() override;  // a lifted finger ends the stroke
  // Sets the dolphin up and starts its entrance, a quarter circle under SwimCenter1 that
  // ends at home 2 s later; it is at rest (IDLE) when this returns.
  void DolphinInit();
  void CollectionEvent();  // presents the reward it carries
  void GetCollection();    // the reward is taken: it flies to the collection button
  void DolphinTap();       // a touch on the dolphin begins (hand command only)
  void DolphinStroke();    // and goes on, one frame a call
  Handle<CollectionScript> Collection;
  Handle<GameObject> CollectionItem;  // the picture at the mouth, with a SpriteRenderer
  Handle<GameObject> GetCollectionObj;
  Handle<GameObject> GetCollectionParticle;
  Handle<GameObject> ButtonCollection;
  Handle<GameObject> GetCollectionParticleItem;  // the picture in that effect, with a SpriteRenderer
  Handle<RewardCardScript> RewardCard;  // names the item taken; its picture lands in the button

  // Scene references.
  Handle<ManagerScript> ms;
  Handle<ButtonHandScript> handscript;
  Handle<GameObject> SwimCenter0;
  Handle<GameObject> SwimCenter1;
  Handle<GameObject> MouthPos;
  Handle<GameObject> HeartParticle;
  Handle<CommandScript> commandsc;
  Handle<PointManagerScript> point;
  Handle<ParticleSystem> LongParticle;
  Handle<ParticleSystem> ShortParticle;
  Handle<ParticleSystem> DiveParticle;
  int32_t collection_id = -1;
  Handle<AudioSource> audiosource;
  std::string se_food;
  std::string se_touch;
  std::string se_throw;
  std::string se_swim;
  std::string se_swim_end;
  std::string se_swimjump;
  Handle<Animator> animator;  // the dolphin's own, found at wake-up

  // Home pose (local), fixed.
  Vec3 init_position{0.0f, 2.5f, -11.55f};
  Vec3 init_rotation{0.0f, 180.0f, 0.0f};
  bool HandFlag = false;
  float stroke_time = 0.0f;
  float stroke_time_border = 1.0f;
  ACTION_TYPE dolphin_state = ACTION_TYPE::IDLE;

 private:
  struct Trick;
  void StartTrick(const Trick& trick);
  void StartTreadWaterHeights();
  void After(double seconds, Callback step);  // a one-shot step that ends with the dolphin
  bool SoundOn() const;
  void PlaySe(const std::string& clip);
  Handle<ParticleSystem>* ParticleOfType(int32_t type);
  void StopAllParticles();
  Subscription entrance_end_;  // the end of the entrance under way
  // The timed action a stroke took over, IDLE for none, and the flag that action raised
  // last: a stroke that ends before the action does hands the dolphin back to it.
  ACTION_TYPE stroked_over_ = ACTION_TYPE::IDLE;
  std::string action_flag_ = "Idle";

  // [Toy fetch] DolphinToyFetch.cpp: the TOY action, one sequence of four timed steps.
 public:
  Tween sequence;  // the latest fetch; never killed, a new fetch replaces the handle only

 private:
  void StartToyFetch();
  void ToyDolphinMove1();  // 1.0 s: to three units beyond the toy, deep
  void ToyDolphinMove2();  // 1.5 s: to the toy, head-on
  void ToyDolphinMove3();  // 2.0 s: the toy into the mouth, home
  void ToyDolphinMove4();  // 2.5 s: the toy thrown back
};

}  // namespace lagoon
