// ringpaw_icon DIR: draws the game's icon into DIR/<size>x<size>/apps/ringpaw.png for the
// hicolor sizes desktops look for. Run by the build; the icons are installed with the game.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/desktop/png_io.h"
#include "content/procedural/sprites.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ringpaw_icon OUTPUT_DIRECTORY\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::filesystem::path dir =
        root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    if (ec || !engine::desktop::WritePng((dir / "ringpaw.png").string(),
                                         content::procedural::AppIcon(size), error)) {
      std::fprintf(stderr, "ringpaw_icon: cannot write %s: %s\n", (dir / "ringpaw.png").c_str(),
                   ec ? ec.message().c_str() : error.c_str());
      return 1;
    }
  }
  return 0;
}
