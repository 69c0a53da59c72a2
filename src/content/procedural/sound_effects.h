#pragma once
// The game's sound effects and stingers, synthesised: mono, 44100 Hz, peaks below full scale,
// starting and ending at rest.
#include "platform/audio/audio_clip.h"

namespace content::procedural {

engine::AudioClip Bump();         // two rings knocking: a rubbery boing
engine::AudioClip CriticalHit();  // a heavy hit with a bright crack on top
engine::AudioClip Splash();       // a cat landing in the sea
engine::AudioClip Fall();         // a descending whistle
engine::AudioClip Click();        // an interface tap
engine::AudioClip Coin();         // a coin collected
engine::AudioClip LevelUp();      // a rising arpeggio into a chord
engine::AudioClip CountdownTick();
engine::AudioClip Go();
engine::AudioClip Win();   // a short fanfare
engine::AudioClip Lose();  // a sad falling "wah wah"

}  // namespace content::procedural
