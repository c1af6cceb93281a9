#pragma once
// The common easing functions (the curves of easings.net), mapping progress 0..1 to eased progress.
// Every ease maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The eased progress of t (0..1) under ease.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
