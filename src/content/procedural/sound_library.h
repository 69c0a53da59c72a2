#pragma once
// Every sound of the game by the name the content file uses for it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace content::procedural {

const std::vector<std::string>& SoundNames();
bool HasSound(std::string_view name);

// The clip of that name, synthesised now; with `render` false synthesised the first time its
// samples or its length are wanted (a run that plays nothing never spends time making them).
// The music loops are made whenever they are played and let go when they stop, rendered or
// not. None for an unknown name.
engine::SharedClip MakeSound(std::string_view name, bool render);

}  // namespace content::procedural
