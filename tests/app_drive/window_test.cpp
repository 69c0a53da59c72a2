// `ringpaw drive --window` in a virtual X server: the desktop loop runs the script and
// `screenshot` writes the frame on screen at that moment.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/png_io.h"

namespace {

std::vector<std::string> ReadLines(std::FILE* pipe) {
  std::vector<std::string> lines;
  std::string line;
  for (int c = 0; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  return lines;
}

std::size_t DistinctColours(const engine::ImageData& image) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 97)
    colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
  return colours.size();
}

std::size_t DifferingPixels(const engine::ImageData& a, const engine::ImageData& b) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2])
      ++differing;
  return differing;
}

TEST(DriveWindow, ScreenshotsShowTheFrameOnScreenWhenAsked) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("ringpaw-drive-window-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path menu = dir / "menu.png";
  const std::filesystem::path match = dir / "in the match.png";
  std::ofstream(dir / "script.txt") << "wait 2\n"
                                    << "get /GameManager GameManager currentScene\n"
                                    << "screenshot " << menu.string() << "\n"
                                    << "screenshot\n"
                                    << "click /MainMenuCanvas/StartButton\n"
                                    << "wait 2\n"
                                    << "screenshot \"" << match.string() << "\"\n"
                                    << "quit\n";
  const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(RINGPAW_EXECUTABLE) +
                              "' drive --window --seed 3 --data-dir '" + (dir / "data").string() +
                              "' < '" + (dir / "script.txt").string() + "' 2> '" +
                              (dir / "stderr.txt").string() + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  const std::vector<std::string> answers = ReadLines(pipe);
  const int status = ::pclose(pipe);
  std::ifstream errors(dir / "stderr.txt");
  const std::string log((std::istreambuf_iterator<char>(errors)), {});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_EQ(answers,
            (std::vector<std::string>{"ok", "ok MAINMENU", "ok", "error usage: screenshot FILE",
                                      "ok", "ok", "ok", "ok"}))
      << log;

  std::string error;
  const auto menuImage = engine::desktop::ReadPng(menu.string(), error);
  ASSERT_TRUE(menuImage.has_value()) << error;
  const auto matchImage = engine::desktop::ReadPng(match.string(), error);
  ASSERT_TRUE(matchImage.has_value()) << error;
  EXPECT_TRUE(menuImage->Valid());
  EXPECT_GT(DistinctColours(*menuImage), 20u) << "the menu shot looks blank";
  ASSERT_EQ(matchImage->width, menuImage->width);
  ASSERT_EQ(matchImage->height, menuImage->height);
  // The camera has left the menu stage: most of the screen has changed.
  EXPECT_GT(DifferingPixels(*menuImage, *matchImage),
            static_cast<std::size_t>(menuImage->width * menuImage->height) / 4);
  std::filesystem::remove_all(dir);
}

}  // namespace
