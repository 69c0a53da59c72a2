#pragma once
// The audio manager's object: its four players and the listener, the clips the content names,
// and the settings panel (sound and music switches, the version line, the publisher's lines)
// opened by a gear button on the main menu. Test scenes build it through here too.
#include <string_view>
#include <vector>

#include "content/content_data.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene.h"

class AudioManager;

namespace content {

struct AudioBuildOptions {
  // Synthesise the clips now; without, each is synthesised when first wanted (in a run that
  // plays nothing, never).
  bool withSounds = true;
  // Where the gear button goes; none: no gear button.
  engine::GameObject* menuCanvas = nullptr;
};

// The manager's clip, or list of clips, of each name the content uses; none for another name.
engine::SharedClip* ClipField(AudioManager& a, std::string_view field);
std::vector<engine::SharedClip>* ClipListField(AudioManager& a, std::string_view field);

AudioManager& BuildAudioManager(engine::Scene& scene, const AudioContent& audio,
                                const AudioBuildOptions& options);

// Every button of the scene clicks with the manager's sound for its kind: the start button its
// own, the buttons that close a screen or say no the closing sound, the rest one of the button
// sounds. A button whose handler plays a sound of its own gets none.
void WireButtonSounds(engine::Scene& scene, AudioManager& audio);

}  // namespace content
