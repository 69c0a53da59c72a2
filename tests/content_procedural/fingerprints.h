#pragma once
// A fingerprint of everything the procedural library makes: every clip of the sound library
// and a table of pictures and meshes covering each kind, shape and look the game asks for.
// Digests are of the exact bytes (float samples, RGBA, vertex data), so two builds agree only
// if they make the very same sounds, pictures and meshes.
#include <string>
#include <vector>

namespace testsupport {

struct Fingerprint {
  std::string what;    // "clip coin", "picture flag 3", "mesh cat 2"
  std::string digest;  // byte count and hash
};

std::vector<Fingerprint> ProceduralFingerprints();

}  // namespace testsupport
