// Host::Asset: the base of packaged resources (text, data, templates). Held by std::shared_ptr;
// destroying one (World::Destroy) makes it read as none through every Ref. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/object/Object.h"

namespace Host {

class Asset : public Object, public std::enable_shared_from_this<Asset> {
public:
    Asset() = default;
    ~Asset() override;

    // The path under Resources/ it was loaded from, without extension ("" for one made in code).
    // Its name is the path's last part.
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    // Called by a bundle once the asset is built and stored, after the outermost load of that
    // bundle read has finished, so that every reference it makes is in place (outer assets first).
    virtual void OnLoadedFromBundle() {}

private:
    std::string path_;
};

}  // namespace Host
