// tavrix_bundle <authored folder> <name prefix> <output folder>: packs the folder into bundles and
// writes their manifest "AssetBundles.xml" (see BundlePacker.h).
#include <iostream>
#include <string>

#include "tools/bundle/BundlePacker.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: tavrix_bundle <authored folder> <name prefix> <output folder>\n";
        return 2;
    }
    std::string error;
    if (!Tools::PackBundles(argv[1], argv[2], argv[3], error)) {
        std::cerr << "tavrix_bundle: " << error << "\n";
        return 1;
    }
    return 0;
}
