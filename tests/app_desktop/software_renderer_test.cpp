// Which drivers get the software renderer's settings (no multisampling by default).
#include <gtest/gtest.h>

#include "app/desktop/renderer.h"

namespace engine::desktop {
namespace {

// The AMD row matters most: its name contains "LLVM" though it is a graphics card, so looking for
// that word alone would get it wrong. An empty name counts as a graphics card, which keeps the
// normal settings.
TEST(SoftwareRenderer, MesaProcessorDriversAreRecognisedAndGraphicsCardsAreNot) {
  struct Case {
    const char* name;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.name), c.software) << c.name;
}

}  // namespace
}  // namespace engine::desktop
