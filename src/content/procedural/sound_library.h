#pragma once
// Every sound of the game by the name the content file uses for it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace content::procedural {

const std::vector<std::string>& SoundNames();
bool HasSound(std::string_view name);

// The clip of that name, synthesised; with `render` false only its name (a run that plays
// nothing need not spend time making samples). None for an unknown name.
engine::SharedClip MakeSound(std::string_view name, bool render);

}  // namespace content::procedural
