// UISkewImage: a raw image whose four corners can each be displaced, to skew or bend it. Main
// thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/ui/Image.h"

class UISkewImage : public Host::RawImage {
public:
    Host::Vector3 OffsetLeftButtom() const { return offsetLeftButtom; }
    void SetOffsetLeftButtom(Host::Vector3 v);
    Host::Vector3 OffsetRightButtom() const { return offsetRightButtom; }
    void SetOffsetRightButtom(Host::Vector3 v);
    Host::Vector3 OffsetLeftTop() const { return offsetLeftTop; }
    void SetOffsetLeftTop(Host::Vector3 v);
    Host::Vector3 OffsetRightTop() const { return offsetRightTop; }
    void SetOffsetRightTop(Host::Vector3 v);
    // 0 left-bottom, 1 left-top, 2 right-top, anything else right-bottom (the raw image's corner order).
    Host::Vector3 GetOffsetVector(int i) const;

protected:
    void OnPopulateMesh(Host::VertexHelper& vh) override;

private:
    Host::Vector3 offsetLeftButtom, offsetRightButtom, offsetLeftTop, offsetRightTop;
};
