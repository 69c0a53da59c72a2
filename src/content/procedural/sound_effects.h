#pragma once
// The game's sound effects and stingers, synthesised: mono, 44100 Hz, peaks below full scale,
// starting and ending at rest.
#include <string>

#include "platform/audio/audio_clip.h"

namespace content::procedural {

engine::AudioClip Bump();         // two rings knocking: a rubbery boing
engine::AudioClip BumpAt(float pitch, std::string name);  // the same, pitched up or down
engine::AudioClip CriticalHit();  // a heavy hit with a bright crack on top
engine::AudioClip Splash();       // a cat landing in the sea
engine::AudioClip Fall();         // a descending whistle
engine::AudioClip Click();        // an interface tap
engine::AudioClip ClickAt(float frequency, std::string name);
engine::AudioClip Coin();         // a coin collected
engine::AudioClip LevelUp();      // a rising arpeggio into a chord
engine::AudioClip CountdownTick();
engine::AudioClip Go();
engine::AudioClip Win();   // a short fanfare
engine::AudioClip Lose();  // a sad falling "wah wah"
engine::AudioClip CameraIntro();   // a rising stinger as the camera glides in
engine::AudioClip PlayButton();    // a bright two-note "let's go"
engine::AudioClip CloseButton();   // a short falling blip
engine::AudioClip MushroomBump();  // a springy bumper throwing a cat back
engine::AudioClip Grow();          // a rising, wobbling sweep: something inflating
engine::AudioClip CoinJingle();    // coins pouring into the counter
engine::AudioClip Pop();           // a panel row popping in
engine::AudioClip Notice();        // a two-tone chime for a notice
engine::AudioClip Sparkle();       // a glittering run of high notes
engine::AudioClip Swish();         // the shop carousel moving on
engine::AudioClip CashRegister();  // a purchase
engine::AudioClip Rattle();        // a prize box shaking
engine::AudioClip LidPop();        // a prize box opening
engine::AudioClip DoubleReward();  // the reward doubled
engine::AudioClip Explosion();     // a soft cartoon boom

}  // namespace content::procedural
