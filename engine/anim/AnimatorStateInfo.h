#pragma once
// AnimatorStateInfo: what an animator layer is playing, as GetCurrentAnimatorStateInfo reports it.

#include <string_view>

namespace engine {

// The hash of a state, parameter or path name (CRC-32 of the UTF-8 text, as a signed int).
int AnimatorStringToHash(std::string_view name);

struct AnimatorStateInfo {
  int fullPathHash = 0;   // of "<layer name>.<state name>"
  int shortNameHash = 0;  // of the state name
  // State time over its length: 1 is the end of the first play; a looping state passes 2, 3 ...
  float normalizedTime = 0;
  float length = 0;  // seconds
  float speed = 1;
  bool loop = false;

  // True when name is the state's full path ("Base Layer.Idle") or its short name.
  bool IsName(std::string_view name) const {
    const int h = AnimatorStringToHash(name);
    return h == fullPathHash || h == shortNameHash;
  }
};

}  // namespace engine
