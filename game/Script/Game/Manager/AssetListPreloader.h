// AssetListPreloader: warms a list of object templates on its first frame by making one instance
// of each far outside the visible world, keeping it one frame and destroying it. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/assets/Template.h"
#include "host/object/Component.h"
#include "host/routine/Routine.h"

class AssetListPreloader : public Host::Behaviour {
public:
    std::vector<std::shared_ptr<Host::Template>> prefabsToPreload;

    Host::Routine PreloadAllAssets();

protected:
    void Start() override;

private:
    Host::Routine PreloadRoutine();
};
