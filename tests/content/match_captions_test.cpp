// The words on the screen while a match starts: the countdown's steps and the transition's
// map name.
#include "content/match_captions.h"

#include <gtest/gtest.h>

namespace {

TEST(CountdownCaption, CountsReadyThreeTwoOneGoDownToTheRelease) {
  struct Step {
    double seconds;
    const char* shows;
  };
  const Step steps[] = {
      {0.0, "READY?"}, {0.79, "READY?"}, {0.81, "3"}, {1.79, "3"}, {1.81, "2"},
      {2.81, "1"},     {3.79, "1"},      {3.8, "GO!"}, {4.2, "GO!"},
  };
  for (const Step& step : steps) {
    const std::string caption = content::CountdownCaption::CaptionAt(step.seconds, 3.8f);
    EXPECT_NE(caption.find(step.shows), std::string::npos)
        << "at " << step.seconds << " s: " << caption;
  }
  EXPECT_EQ(content::CountdownCaption::CaptionAt(0.81, 3.8f).find("READY"), std::string::npos);
}

}  // namespace
