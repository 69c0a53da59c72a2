// ringpaw: the game and its tools in one executable.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/headless_play.h"

int main(int argc, char** argv) {
  CLI::App cli{"Ringpaw: cats on bumper rings knock each other off a floating map."};
  cli.require_subcommand(0, 1);

  app::HeadlessPlayOptions play;
  std::uint64_t seed = 0;
  std::string dataDir;
  auto* playCommand = cli.add_subcommand("play", "Play the game (the default)");
  for (CLI::App* c : {static_cast<CLI::App*>(&cli), playCommand}) {
    c->add_option("--seed", seed, "Seed for a reproducible run");
    c->add_option("--data-dir", dataDir, "Where saved data lives (default: the user's data directory)");
  }
  CLI11_PARSE(cli, argc, argv);

  if (cli.count("--seed") || playCommand->count("--seed")) play.seed = seed;
  play.dataDirectory = dataDir;
  std::printf("No desktop front end in this build yet: running the game headless.\n");
  return app::RunHeadless(play);
}
