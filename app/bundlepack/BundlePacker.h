// Brask::BundlePack: packs a content folder into bundle files by a layout file, finds each
// bundle's dependencies from the references its assets make, and writes the main bundle with the
// manifest. The same input gives the same bytes. The plan is public so that other manifest
// writers can read the bundles it made.
//
// The layout file, one statement a line ('#' starts a comment):
//   main NAME      the main bundle's name (default: the output folder's name)
//   bundle NAME    the paths on the following lines go into bundle NAME
//   scenes NAME    the same for a streamed-scene bundle (scene files only)
//   PATH           a file or folder (every file below it) of the content folder
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/assets/BundleFormat.h"

namespace Brask::BundlePack {

struct PlannedAsset {
    std::string name;  // the file's path in the content folder, '/'-separated
    Host::BundleAssetKind kind = Host::BundleAssetKind::Text;
    std::string type;    // a data asset's type
    std::string parent;  // a sprite cut from a sheet: the sheet's name
    std::string entry;
    std::string bytes;
};

struct PlannedBundle {
    std::string name;
    bool streamedScenes = false;
    std::vector<PlannedAsset> assets;       // in name order, each sheet followed by its sprites
    std::vector<std::string> dependencies;  // direct, in name order
};

struct Plan {
    std::string mainBundle;
    std::vector<PlannedBundle> bundles;  // in name order
};

// Reads the layout and the content files and works out every bundle; false and `error` (naming
// the file and line, or the content file) on bad input.
bool MakePlan(const std::string& contentDir, const std::string& layoutFile, const std::string& outputDir, Plan& plan,
              std::string& error);

// Writes every bundle and the main bundle into `outputDir` (each file replaced whole).
bool WriteBundles(const Plan& plan, const std::string& outputDir, std::string& error);

// MakePlan, then WriteBundles.
bool Pack(const std::string& contentDir, const std::string& layoutFile, const std::string& outputDir,
          std::string& error);

}  // namespace Brask::BundlePack
