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
//   source NAME    the bundle source the bundles are published in
//   version N      its version, a decimal number (default none: nothing for the server)
//   update TYPE    its update type, a name of UpdateType (default UpdateInStore)
//   autoload       the packaged source list marks the source to load at start
//   groups G;H     the streaming groups of the bundle named last
//   address GROUP ADDRESS PATH   in address group GROUP, ADDRESS names the asset at PATH
//
// The default address group ("") gets every asset's path without its extension as its address
// ("Data/Loot" for "Data/Loot.json"), unless that short form is another asset's path or is shared
// by two assets.
//
// With a source line it also writes the source's bundle manifest and the packaged source list,
// and, given a server root, the server's files: the manifest under <root>/<platform>/manifest/<source>/
// <version> and each bundle under <root>/<platform>/content/<h0h1>/<hash>, where the hash is the
// MD5 of the bundle file as 32 hexadecimal digits; the server's source list <root>/<platform>/
// SourceManifest then holds the source with this version added to those packed before.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/assets/BundleFormat.h"
#include "host/device/PlatformKind.h"
#include "resources/Runtime/Bundle/BundleSource.h"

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
    std::string groups;                     // streaming groups joined by ';'
};

struct PlannedSource {
    std::string name;     // empty: no source line, no manifests
    std::string version;  // empty: not published on the server
    Qor::ResourceManagement::UpdateType updateType = Qor::ResourceManagement::UpdateType::UpdateInStore;
    bool autoLoad = false;
};

struct PlannedAddress {
    std::string group;
    std::string address;
    std::string path;
};

// A sprite an atlas packs: the sprite's path (a sheet's sprite: the sheet's path, '@', its name),
// the atlas's path and the sprite's name in the atlas.
struct PlannedSprite {
    std::string sprite;
    std::string atlasPath;
    std::string spriteName;
};

struct Plan {
    std::string mainBundle;
    std::vector<PlannedBundle> bundles;  // in name order
    PlannedSource source;
    std::vector<PlannedAddress> addresses;                    // in layout order
    std::vector<PlannedSprite> sprites;                       // in sprite path order
    std::vector<std::pair<std::string, std::string>> atlases;  // atlas name, path; in name order
};

// Reads the layout and the content files and works out every bundle; false and `error` (naming
// the file and line, or the content file) on bad input.
bool MakePlan(const std::string& contentDir, const std::string& layoutFile, const std::string& outputDir, Plan& plan,
              std::string& error);

// Writes every bundle and the main bundle into `outputDir` (each file replaced whole).
bool WriteBundles(const Plan& plan, const std::string& outputDir, std::string& error);

// After WriteBundles, for a plan with a source: the source's bundle manifest (<outputDir>/<source>)
// and the packaged source list (<outputDir>/SourceManifest); with a server root also the server's
// manifest and bundle files for `platform` (which needs a version) and its source list, which
// keeps the other sources and versions packed onto that server. Each file is replaced whole.
bool WriteManifests(const Plan& plan, const std::string& outputDir, const std::string& serverRoot,
                    Host::PlatformKind platform, std::string& error);

// MakePlan, WriteBundles, then WriteManifests.
bool Pack(const std::string& contentDir, const std::string& layoutFile, const std::string& outputDir,
          std::string& error, const std::string& serverRoot = {},
          Host::PlatformKind platform = Host::PlatformKind::Android);

}  // namespace Brask::BundlePack
