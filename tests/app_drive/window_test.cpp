// `ringpaw drive --window` in a virtual X server: the desktop loop runs the script and
// `screenshot` writes the frame on screen at that moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/png_io.h"
#include "drive_process.h"

namespace {

// Runs the real program in a window and judges it by its answers and screenshots. Each test writes
// a script into its own scratch directory, RunDriveScript plays it to the end, and the test then
// reads the answers by position and loads the PNG files. Nothing can be asked once the script has
// started, so waits, clicks and screenshots must be planned in it, and a quit line ends it. The
// pixel helpers reduce a picture to one count, which the tests hold against loose limits instead
// of exact images.
std::size_t DistinctColours(const engine::ImageData& image) {
  std::set<std::uint32_t> colours;
  // Looks at one pixel in 97, four bytes each, which is enough to tell a drawn picture from a flat
  // one. Because 97 doesn't divide a width such as 600, the samples fall on different columns from
  // row to row.
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 97)
    colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
  return colours.size();
}

// Counts pixels where red, green or blue differs at all, even by 1. It stops at the end of the
// shorter image and doesn't compare dimensions, so with different widths it would compare pixels
// from different places.
std::size_t DifferingPixels(const engine::ImageData& a, const engine::ImageData& b) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2])
      ++differing;
  return differing;
}

// What `ringpaw drive --window EXTRA` answered to the script in dir/script.txt.
drivetest::DriveRun RunDriveScript(const std::filesystem::path& dir,
                                   const std::string& extraArguments) {
  // The fixed seed keeps runs comparable, and SDL's dummy audio driver lets the program start on a
  // machine without a sound device. The blank at the end separates the variable from what follows
  // it.
  return drivetest::RunDrive(dir, "--window " + extraArguments + " --seed 3",
                             "SDL_AUDIODRIVER=dummy ");
}

TEST(DriveWindow, ScreenshotsShowTheFrameOnScreenWhenAsked) {
  const drivetest::ScratchDirectory scratch("drive-window");
  const std::filesystem::path& dir = scratch.path();
  const std::filesystem::path menu = dir / "menu.png";
  // The blanks in the name are deliberate: the script has to quote this path, which tests quoting
  // in a real command.
  const std::filesystem::path match = dir / "in the match.png";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the program reads the script.
  std::ofstream(dir / "script.txt") << "wait 2\n"
                                    << "get /GameManager GameManager currentScene\n"
                                    << "screenshot " << menu.string() << "\n"
                                    << "screenshot\n"
                                    << "click /MainMenuCanvas/StartButton\n"
                                    << "wait 2\n"
                                    << "screenshot \"" << match.string() << "\"\n"
                                    << "quit\n";
  const drivetest::DriveRun run = RunDriveScript(dir, "");
  const std::string& log = run.log;
  // The later checks mean little if the program failed, so the test stops here and prints the log.
  ASSERT_EQ(run.exitCode, 0) << log;
  // One answer for each script line, quit included. The bare screenshot is answered with an error,
  // yet the script carries on and the exit code stays 0.
  EXPECT_EQ(run.answers,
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
  // Equal sizes are required first, since DifferingPixels pairs the pixels by their position in
  // the buffer.
  ASSERT_EQ(matchImage->width, menuImage->width);
  ASSERT_EQ(matchImage->height, menuImage->height);
  // The camera has left the menu stage: most of the screen has changed.
  EXPECT_GT(DifferingPixels(*menuImage, *matchImage),
            static_cast<std::size_t>(menuImage->width * menuImage->height) / 4);
}

// The advert demo's full-screen advert covers the game: most of the frame is its dark backdrop.
std::size_t DarkPixels(const engine::ImageData& image) {
  std::size_t dark = 0;
  // Blue may go up to 49 while red and green stop at 39, so a slightly bluish dark still counts.
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    if (image.rgba[i] < 40 && image.rgba[i + 1] < 40 && image.rgba[i + 2] < 50) ++dark;
  return dark;
}

// The waits follow the adverts' own timing. After six seconds the first advert can be closed; then
// a video is started and, one second in, photographed and asked for its answers, which hold SHOW
// alone. Eight seconds later the same question gives SUCC and CLOSE without SHOW, so asking takes
// the answers it has reported off the list.
TEST(DriveWindow, TheAdvertDemoShowsItsAdvertOverTheGameAndAnswersWhenItEnds) {
  const drivetest::ScratchDirectory scratch("drive-advert");
  const std::filesystem::path& dir = scratch.path();
  const std::filesystem::path advert = dir / "advert.png";
  // The start-up interstitial comes first; its close button shows after five seconds.
  std::ofstream(dir / "script.txt") << "wait 6\n"
                                    << "click /AdvertCanvas/Advert/CloseButton\n"
                                    << "wait 1\n"
                                    << "call /AdsController AdsController Sdk.showVideo\n"
                                    << "wait 1\n"
                                    << "screenshot " << advert.string() << "\n"
                                    << "call /AdsController AdsController Sdk.answers\n"
                                    << "wait 8\n"
                                    << "call /AdsController AdsController Sdk.answers\n"
                                    << "quit\n";
  const drivetest::DriveRun run = RunDriveScript(dir, "--ads demo");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // Ten answers for ten script lines; the two with content are the Sdk.answers calls.
  EXPECT_EQ(run.answers, (std::vector<std::string>{"ok", "ok", "ok", "ok", "ok", "ok",
                                               "ok Sdk.showVideo:SHOW",
                                               "ok", "ok Sdk.showVideo:SUCC,Sdk.showVideo:CLOSE",
                                               "ok"}))
      << run.log;
  std::string error;
  const auto image = engine::desktop::ReadPng(advert.string(), error);
  ASSERT_TRUE(image.has_value()) << error;
  // More than half the frame must be dark, which leaves room for the advert's own content on its
  // backdrop.
  EXPECT_GT(DarkPixels(*image), static_cast<std::size_t>(image->width * image->height) / 2)
      << "the advert covers the screen";
}

// The testers' panel (--cheats) opens from the menu's DEV button over most of the screen and
// shows the window's measured frame rate.
TEST(DriveWindow, TheCheatPanelOpensOverTheMenuAndShowsTheFrameRate) {
  const drivetest::ScratchDirectory scratch("drive-cheats");
  const std::filesystem::path& dir = scratch.path();
  const std::filesystem::path menu = dir / "menu.png";
  const std::filesystem::path panel = dir / "cheats.png";
  // The menu is photographed before the click, so that the panel can be measured against the same
  // screen without it.
  std::ofstream(dir / "script.txt") << "wait 2\n"
                                    << "screenshot " << menu.string() << "\n"
                                    << "click /MainMenuCanvas/CheatButton\n"
                                    << "wait 0.5\n"
                                    << "screenshot " << panel.string() << "\n"
                                    << "text /CheatCanvas/CheatPanel/FpsText\n"
                                    << "quit\n";
  const drivetest::DriveRun run = RunDriveScript(dir, "--cheats");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // The checks below index the answers by script line, so a missing one must stop the test here;
  // index 2 is the click and index 5 the text of the rate.
  ASSERT_EQ(run.answers.size(), 7u) << run.log;
  EXPECT_EQ(run.answers[2], "ok") << run.log;
  // The rate depends on the machine, so just the beginning of the answer is fixed, and the next
  // check rules out zero.
  EXPECT_EQ(run.answers[5].rfind("ok FPS: ", 0), 0u) << run.answers[5];
  EXPECT_NE(run.answers[5], "ok FPS: 0") << "a rate was measured";
  std::string error;
  const auto menuImage = engine::desktop::ReadPng(menu.string(), error);
  ASSERT_TRUE(menuImage.has_value()) << error;
  const auto panelImage = engine::desktop::ReadPng(panel.string(), error);
  ASSERT_TRUE(panelImage.has_value()) << error;
  EXPECT_GT(DifferingPixels(*menuImage, *panelImage),
            static_cast<std::size_t>(menuImage->width * menuImage->height) / 2)
      << "the panel covers most of the menu";
}

// Pixels that are pure black, as the bars beside a landscape window's game are.
std::size_t BlackColumns(const engine::ImageData& image) {
  // Counts whole columns, not single pixels: a column counts when each pixel sampled in it is
  // exactly 0, 0, 0.
  std::size_t columns = 0;
  for (int x = 0; x < image.width; ++x) {
    bool black = true;
    // Samples every seventh row, 115 of them at a height of 800, and leaves the column at the
    // first pixel that isn't black.
    for (int y = 0; y < image.height && black; y += 7) {
      // Four bytes per pixel, row by row: at width 600, x = 3 and y = 7 give (7 * 600 + 3) * 4 =
      // 16812. The cast makes the arithmetic unsigned and wide before it multiplies.
      const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
      black = image.rgba[i] == 0 && image.rgba[i + 1] == 0 && image.rgba[i + 2] == 0;
    }
    // A bool adds as 1 or 0.
    columns += black;
  }
  return columns;
}

// Takes one running game through three shapes: 600 x 800, then 1200 x 800, then 450 x 800. The
// last step also shows that the scaling changed for the first shape is put back. Each screenshot
// follows two frames, so it shows the interface drawn after the resize.
TEST(DriveWindow, AResizedWindowGetsTargetsOfItsSizeAndTheInterfaceFollowsItsShape) {
  const drivetest::ScratchDirectory scratch("drive-resize");
  const std::filesystem::path& dir = scratch.path();
  const std::filesystem::path tablet = dir / "tablet.png";
  const std::filesystem::path landscape = dir / "landscape.png";
  std::ofstream(dir / "script.txt")
      << "wait 2\n"
      << "resize 600 800\n"
      << "get /GameManager GameManager currentAspectRatio\n"
      << "get /GameManager GameManager rTs[0].size\n"
      << "get /MenuCamera Camera targetTexture\n"
      << "get /GameManager GameManager rTs[0].id\n"
      << "get /MainMenuCanvas CanvasScaler matchWidthOrHeight\n"
      << "frames 2\n"
      << "screenshot " << tablet.string() << "\n"
      << "resize 1200 800\n"
      << "get /GameManager GameManager currentAspectRatio\n"
      << "get /GameManager GameManager rTs[0].size\n"
      << "frames 2\n"
      << "screenshot " << landscape.string() << "\n"
      << "resize 450 800\n"
      << "get /GameManager GameManager currentAspectRatio\n"
      << "get /MainMenuCanvas CanvasScaler matchWidthOrHeight\n"
      << "quit\n";
  const drivetest::DriveRun run = RunDriveScript(dir, "");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // Eighteen script lines, eighteen answers. The numbers used below are line positions in the
  // script counted from 0, so a line added to it shifts each index after it.
  ASSERT_EQ(run.answers.size(), 18u) << run.log;
  EXPECT_EQ(run.answers[1], "ok") << run.log;
  // 600 / 800 = 0.75.
  EXPECT_EQ(run.answers[2], "ok 0.75");
  EXPECT_EQ(run.answers[3], "ok (600, 800)") << "a target of the window's size";
  // The id itself isn't predictable, so the camera's target is compared with the id the game
  // reports for its first render target.
  EXPECT_EQ(run.answers[4], run.answers[5]) << "the menu camera draws into it";
  EXPECT_EQ(run.answers[6], "ok 1") << "a 3:4 screen matches the height";
  // The window is 1200 wide, but the game keeps 0.75 of the height: 800 * 0.75 = 600, the same
  // target size as before.
  EXPECT_EQ(run.answers[10], "ok 0.75") << "a landscape window keeps an upright screen";
  EXPECT_EQ(run.answers[11], "ok (600, 800)");
  // 450 / 800 = 0.5625, which is 9:16.
  EXPECT_EQ(run.answers[15], "ok 0.5625");
  EXPECT_EQ(run.answers[16], "ok 0.5") << "a 9:16 screen has the scene's own scaling back";

  std::string error;
  const auto tabletImage = engine::desktop::ReadPng(tablet.string(), error);
  ASSERT_TRUE(tabletImage.has_value()) << error;
  EXPECT_EQ(tabletImage->width, 600);
  EXPECT_EQ(tabletImage->height, 800);
  EXPECT_GT(DistinctColours(*tabletImage), 20u) << "the menu drawn at its new size";
  // Allows a few black columns, as the picture itself may hold some; bars would add far more.
  EXPECT_LT(BlackColumns(*tabletImage), 5u) << "no bars while the window is upright";
  const auto landscapeImage = engine::desktop::ReadPng(landscape.string(), error);
  ASSERT_TRUE(landscapeImage.has_value()) << error;
  // Half of the 1200 pixel window: the file holds the game's area and leaves out the bars at its
  // sides.
  EXPECT_EQ(landscapeImage->width, 600) << "the game's area, without the bars";
  EXPECT_EQ(landscapeImage->height, 800);
}

}  // namespace
