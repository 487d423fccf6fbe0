// The standard Penner easing curves.
#pragma once

namespace lagoon {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Default,  // whatever the tween system's default is
};

// Eased progress for linear progress t in [0, 1]; 0 maps to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

}  // namespace lagoon
