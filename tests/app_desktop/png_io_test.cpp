/*
 * Writes small images as PNG files into the test folder and reads them back, then checks that bad
 * input is refused with false or an empty result and a message in the error string.
 */
#include "app/desktop/png_io.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace engine::desktop {
namespace {

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/" + name;
}

TEST(PngIo, WrittenImageReadsBackTheSame) {
  ImageData image;
  image.width = 3;
  image.height = 2;
  // Alpha must stay separate from colour: white with alpha 0 would come back black if colours were
  // multiplied by it.
  image.rgba = {255, 0,  0,  255, 0,   255, 0,   255, 0, 0, 255, 255,
                10,  20, 30, 40,  255, 255, 255, 0,   1, 2, 3,   4};
  std::string error;
  const std::string path = TempPath("round_trip.png");
  ASSERT_TRUE(WritePng(path, image, error)) << error;
  const auto read = ReadPng(path, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->width, 3);
  EXPECT_EQ(read->height, 2);
  EXPECT_EQ(read->rgba, image.rgba);
}

TEST(PngIo, RefusesWhatItCannotDoWithAMessage) {
  std::string error;
  ImageData broken;
  broken.width = 4;
  broken.height = 4;
  // A 4 x 4 image needs 64 bytes.
  broken.rgba.resize(10);
  EXPECT_FALSE(WritePng(TempPath("broken.png"), broken, error));
  EXPECT_NE(error.find("broken.png"), std::string::npos) << error;

  ImageData fine;
  fine.width = 1;
  fine.height = 1;
  fine.rgba = {1, 2, 3, 4};
  // Cleared before each attempt, so an old message cannot pass for a new one.
  error.clear();
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", fine, error));
  EXPECT_FALSE(error.empty());

  error.clear();
  EXPECT_FALSE(ReadPng(TempPath("missing.png"), error));
  EXPECT_FALSE(error.empty());

  const std::string text = TempPath("not_a_png.png");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // read.
  std::ofstream(text) << "hello";
  error.clear();
  EXPECT_FALSE(ReadPng(text, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::desktop
