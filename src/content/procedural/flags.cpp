#include "content/procedural/flags.h"

#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <tuple>

#include "content/procedural/canvas.h"
#include "content/procedural/drawn_once.h"
#include "content/procedural/mesh_builder.h"

namespace content::procedural {
namespace {

using shapes::Box;
using shapes::Circle;
using shapes::Polygon;
using shapes::Segment;
using shapes::Star;

// Flags are designed on a 64 x 40 grid and stretched to the asked size.
constexpr float kW = 64.0f;
constexpr float kH = 40.0f;
constexpr glm::vec2 kMiddle{kW * 0.5f, kH * 0.5f};

constexpr glm::vec4 kRed = Rgb(214, 40, 48);
constexpr glm::vec4 kWhiteCloth = Rgb(250, 250, 246);
constexpr glm::vec4 kBlue = Rgb(28, 70, 160);
constexpr glm::vec4 kSky = Rgb(86, 170, 230);
constexpr glm::vec4 kYellow = Rgb(252, 206, 30);
constexpr glm::vec4 kGreen = Rgb(20, 140, 70);
constexpr glm::vec4 kOrange = Rgb(246, 130, 30);
constexpr glm::vec4 kBlack = Rgb(30, 30, 34);
constexpr glm::vec4 kTeal = Rgb(0, 140, 140);
constexpr glm::vec4 kMaroon = Rgb(128, 24, 48);
constexpr glm::vec4 kPurple = Rgb(110, 60, 160);

Shape Everything() {
  return Box(kMiddle, {kW, kH});
}

// Each band runs on to the far edge and the next is laid over it: a seam that falls inside a
// pixel then blends two colours instead of letting the background show through.
void HorizontalStripes(Canvas& canvas, std::initializer_list<glm::vec4> colors) {
  const float band = kH / static_cast<float>(colors.size());
  float top = 0.0f;
  for (const glm::vec4& color : colors) {
    canvas.Fill(Box({kMiddle.x, (top + kH * 2.0f) * 0.5f}, {kW, (kH * 2.0f - top) * 0.5f}), color);
    top += band;
  }
}

void VerticalStripes(Canvas& canvas, std::initializer_list<glm::vec4> colors) {
  const float band = kW / static_cast<float>(colors.size());
  float left = 0.0f;
  for (const glm::vec4& color : colors) {
    canvas.Fill(Box({(left + kW * 2.0f) * 0.5f, kMiddle.y}, {(kW * 2.0f - left) * 0.5f, kH}),
                color);
    left += band;
  }
}

void DrawFlag(Canvas& canvas, int design) {
  switch (design) {
    case 0:  // three bands across
      HorizontalStripes(canvas, {kGreen, kWhiteCloth, kOrange});
      break;
    case 1:  // three bands upright
      VerticalStripes(canvas, {kBlue, kYellow, kRed});
      break;
    case 2:  // a northern cross set towards the hoist
      canvas.Fill(Everything(), kSky);
      canvas.Fill(Box({21.0f, kMiddle.y}, {4.0f, kH}), kWhiteCloth);
      canvas.Fill(Box(kMiddle, {kW, 4.0f}), kWhiteCloth);
      canvas.Fill(Box({21.0f, kMiddle.y}, {2.0f, kH}), kBlue);
      canvas.Fill(Box(kMiddle, {kW, 2.0f}), kBlue);
      break;
    case 3:  // a disc on a plain field
      canvas.Fill(Everything(), kWhiteCloth);
      canvas.Fill(Box({kMiddle.x, 2.5f}, {kW, 2.5f}), kSky);
      canvas.Fill(Box({kMiddle.x, kH - 2.5f}, {kW, 2.5f}), kSky);
      canvas.Fill(Circle(kMiddle, 10.0f), kRed);
      break;
    case 4:  // a triangle at the hoist over two bands
      HorizontalStripes(canvas, {kBlack, kGreen});
      canvas.Fill(Polygon({{0, 0}, {26, kMiddle.y}, {0, kH}}), kRed);
      break;
    case 5:  // a diagonal band
      canvas.Fill(Everything(), kGreen);
      canvas.Fill(Polygon({{kW, 0}, {kW, kH}, {0, kH}}), kBlue);
      canvas.Fill(Segment({0, kH}, {kW, 0}, 6.0f), kYellow);
      canvas.Fill(Segment({0, kH}, {kW, 0}, 3.5f), kBlack);
      break;
    case 6:  // a saltire
      canvas.Fill(Everything(), kBlue);
      canvas.Fill(Segment({0, 0}, {kW, kH}, 4.0f), kWhiteCloth);
      canvas.Fill(Segment({0, kH}, {kW, 0}, 4.0f), kWhiteCloth);
      break;
    case 7: {  // stripes with a starred canton
      HorizontalStripes(canvas, {kRed, kWhiteCloth, kRed, kWhiteCloth, kRed, kWhiteCloth, kRed});
      canvas.Fill(Box({12.0f, 11.5f}, {12.0f, 11.5f}), kBlue);
      canvas.Fill(Star({12.0f, 11.5f}, 8.0f, 3.2f, 5), kWhiteCloth);
      break;
    }
    case 8:  // two bands across
      HorizontalStripes(canvas, {kWhiteCloth, kRed});
      break;
    case 9:  // a centred cross
      canvas.Fill(Everything(), kRed);
      canvas.Fill(Box(kMiddle, {4.5f, 14.0f}), kWhiteCloth);
      canvas.Fill(Box(kMiddle, {14.0f, 4.5f}), kWhiteCloth);
      break;
    case 10:  // a star on the middle band
      HorizontalStripes(canvas, {kMaroon, kWhiteCloth, kMaroon});
      canvas.Fill(Star(kMiddle, 6.5f, 2.6f, 5), kGreen);
      break;
    case 11:  // two upright halves with a disc on the seam
      VerticalStripes(canvas, {kYellow, kSky});
      canvas.Fill(Circle(kMiddle, 9.0f), kWhiteCloth);
      canvas.Fill(Circle(kMiddle, 5.0f), kRed);
      break;
    case 12:  // quartered
      canvas.Fill(Everything(), kWhiteCloth);
      canvas.Fill(Box({kW * 0.25f, kH * 0.25f}, {kW * 0.25f, kH * 0.25f}), kRed);
      canvas.Fill(Box({kW * 0.75f, kH * 0.75f}, {kW * 0.25f, kH * 0.25f}), kRed);
      break;
    case 13:  // a chevron from the hoist
      HorizontalStripes(canvas, {kWhiteCloth, kPurple});
      canvas.Fill(Polygon({{0, 0}, {34, kMiddle.y}, {0, kH}}), kYellow);
      canvas.Fill(Polygon({{0, 5}, {26, kMiddle.y}, {0, kH - 5}}), kBlue);
      break;
    case 14:  // a diamond holding a disc
      canvas.Fill(Everything(), kGreen);
      canvas.Fill(
          Polygon({{kMiddle.x, 4}, {kW - 6, kMiddle.y}, {kMiddle.x, kH - 4}, {6, kMiddle.y}}),
          kYellow);
      canvas.Fill(Circle(kMiddle, 7.0f), kBlue);
      break;
    case 15:  // three stars on a band
      HorizontalStripes(canvas, {kTeal, kWhiteCloth, kTeal});
      for (const float x : {16.0f, 32.0f, 48.0f}) {
        canvas.Fill(Star({x, kMiddle.y}, 5.5f, 2.2f, 5), kOrange);
      }
      break;
    default:
      break;
  }
}

constexpr int kFlagDesigns = 16;

}  // namespace

int FlagCount() {
  return kFlagDesigns;
}

engine::ImageData Flag(int index, int width, int height) {
  const int design = ((index % kFlagDesigns) + kFlagDesigns) % kFlagDesigns;
  return DrawnOnce(std::tuple(design, width, height), [&] {
    Canvas canvas(std::clamp(width, 8, 1024), std::clamp(height, 8, 1024), kW, kH);
    DrawFlag(canvas, design);
    return canvas.ToImage("flag_" + std::to_string(design));
  });
}

}  // namespace content::procedural
