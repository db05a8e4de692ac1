// StreamingAssetsLoader: textures, audio clips and text assets read from files of the packaged
// read-only folder by web request, in routines that run on the runner behaviour it is given (the
// resource manager). Synchronous loads and other asset types are refused. A routine's request is
// released when the routine ends, also when it is abandoned (its runner destroyed). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/Script/Game/Interface/IResourceLoader.h"
#include "host/object/Component.h"
#include "host/routine/Routine.h"

class StreamingAssetsLoader : public IResourceLoader {
public:
    explicit StreamingAssetsLoader(Host::Behaviour* runner) : runner_(runner) {}

    // Refused with a warning: the folder is read only across frames.
    std::shared_ptr<Host::Asset> Load(std::string_view path, const AssetType& type) override;
    void LoadAsync(std::string_view path, const AssetType& type, Callback callback) override;

    // The routines, each for a full path or URI; a failure is logged and never calls back.
    static Host::Routine LoadTextureAsync(std::string uri,
                                          std::function<void(std::shared_ptr<Host::Texture2D>)> callback);
    static Host::Routine LoadAudioAsync(std::string uri,
                                        std::function<void(std::shared_ptr<Host::AudioClip>)> callback);
    static Host::Routine LoadTextAsync(std::string uri, std::function<void(std::shared_ptr<Host::TextAsset>)> callback);

private:
    Host::Ref<Host::Behaviour> runner_;
};
