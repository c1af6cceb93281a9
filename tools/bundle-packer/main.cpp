// bundle-packer SOURCE_DIR OUTPUT_DIR [BASE_URL]: packs every SOURCE_DIR/<name>/ into the encrypted
// OUTPUT_DIR/bundles/<name>.bundle and lists them in OUTPUT_DIR/catalog.json. The password comes
// from THROWMERGE_BUNDLE_PASSWORD, else from OUTPUT_DIR/settings/application.json, else is made at
// random and written there. Exit 1 on a bad bundle folder or a failed write, 2 on bad usage.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "tools/bundle-packer/BundlePacker.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: bundle-packer SOURCE_DIR OUTPUT_DIR [BASE_URL]\n");
    return 2;
  }
  try {
    std::optional<std::string> given;
    if (const char* env = std::getenv("THROWMERGE_BUNDLE_PASSWORD"); env && *env) given = env;
    const std::filesystem::path output = argv[2];
    const std::string password = game::BundlePacker::SettlePassword(output / "settings" / "application.json", given);
    game::BundlePacker::PackAll(argv[1], output, password, argc == 4 ? argv[3] : "");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bundle-packer: %s\n", e.what());
    return 1;
  }
  return 0;
}
