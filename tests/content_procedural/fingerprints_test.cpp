#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "content/procedural/sound_library.h"
#include "content_procedural/fingerprints.h"

namespace {

// The table as the reference tool prints it: the same generators compiled with the build's
// plain flags, without the optimisation this library is given for a quick start-up.
std::map<std::string, std::string> ReferenceTable() {
  std::map<std::string, std::string> table;
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(RINGPAW_FINGERPRINT_REFERENCE, "r"),
                                                   pclose);
  if (!pipe) return table;
  std::string line;
  for (int c = std::fgetc(pipe.get()); c != EOF; c = std::fgetc(pipe.get())) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) table[line.substr(0, tab)] = line.substr(tab + 1);
    line.clear();
  }
  return table;
}

TEST(ProceduralFingerprints, EveryClipPictureAndMeshIsTheSameByteForByteAsThePlainBuild) {
  const std::map<std::string, std::string> reference = ReferenceTable();
  ASSERT_FALSE(reference.empty()) << "the reference tool printed nothing";
  std::size_t compared = 0;
  for (const testsupport::Fingerprint& f : testsupport::ProceduralFingerprints()) {
    const auto found = reference.find(f.what);
    if (found == reference.end()) {
      ADD_FAILURE() << f.what << " is missing from the reference table";
      continue;
    }
    EXPECT_EQ(f.digest, found->second) << f.what << " differs from the plain build's";
    ++compared;
  }
  EXPECT_EQ(compared, reference.size()) << "the reference table holds entries this build lacks";
}

// A run that plays nothing has its clips made only when first wanted: what it then gets is
// the very clip made at once, and the same length.
TEST(ProceduralFingerprints, EveryClipMadeWhenFirstWantedIsTheClipMadeAtOnce) {
  using content::procedural::MakeSound;
  for (const std::string& name : content::procedural::SoundNames()) {
    const engine::SharedClip later = MakeSound(name, false);
    const engine::SharedClip now = MakeSound(name, true);
    ASSERT_TRUE(later && now) << name;
    EXPECT_EQ(later->name, now->name);
    EXPECT_EQ(later->sampleRate, now->sampleRate) << name;
    EXPECT_EQ(later->channels, now->channels) << name;
    EXPECT_EQ(later->Length(), now->Length()) << name;
    EXPECT_TRUE(later->samples() == now->samples()) << name << " sounds different made later";
  }
}

}  // namespace
