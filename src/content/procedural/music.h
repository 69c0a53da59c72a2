#pragma once
// The two music loops, chiptune style: a square-wave melody, a triangle bass, a quiet pulse
// arpeggio and noise drums. Each clip is a whole number of bars and every note dies away
// before the end, so playing it on repeat runs on without a seam.
#include "platform/audio/audio_clip.h"

namespace content::procedural {

// Easy-going loop for the menus (C major, 100 beats a minute, 4 bars: 9.6 s).
engine::AudioClip MenuMusic();

// Driving loop for matches (A minor, 150 beats a minute, 8 bars: 12.8 s).
engine::AudioClip MatchMusic();

}  // namespace content::procedural
