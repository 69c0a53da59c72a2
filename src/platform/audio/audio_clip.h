#pragma once
// PCM sound as the game synthesises it and the sound device mixes it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;            // 1 mono, 2 interleaved stereo
  std::vector<float> samples;  // -1..1

  double Length() const {
    return channels > 0 && sampleRate > 0
               ? static_cast<double>(samples.size()) / channels / sampleRate
               : 0.0;
  }
};

using SharedClip = std::shared_ptr<const AudioClip>;

}  // namespace engine
