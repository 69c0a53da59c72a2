#pragma once
// The music loops, chiptune style: a square-wave melody, a triangle bass, a quiet pulse
// arpeggio and noise drums. Each clip is a whole number of bars and every note dies away
// before the end, so playing it on repeat runs on without a seam.
#include "platform/audio/audio_clip.h"

namespace content::procedural {

// Easy-going loop for the menus (C major, 100 beats a minute, 20 bars in three phrases: 48 s).
engine::AudioClip MenuMusic();

// A driving loop for each arena, each with its own tempo, chords and drums; at least 32 s.
// An index outside 0..MapMusicCount()-1 gives the nearest track.
int MapMusicCount();
engine::AudioClip MapMusic(int mapIndex);

}  // namespace content::procedural
