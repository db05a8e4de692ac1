/*
 * Displaces the corners of a raw image's quad: each setter stores one offset and marks the graphic
 * dirty, and the mesh build adds the offsets to the vertices the base class has emitted.
 */
#include "core/Runtime/UI/UISkewImage.h"

void UISkewImage::SetOffsetLeftButtom(Host::Vector3 v) {
    offsetLeftButtom = v;
    SetAllDirty();
}

void UISkewImage::SetOffsetRightButtom(Host::Vector3 v) {
    offsetRightButtom = v;
    SetAllDirty();
}

void UISkewImage::SetOffsetLeftTop(Host::Vector3 v) {
    offsetLeftTop = v;
    SetAllDirty();
}

void UISkewImage::SetOffsetRightTop(Host::Vector3 v) {
    offsetRightTop = v;
    SetAllDirty();
}

Host::Vector3 UISkewImage::GetOffsetVector(int i) const {
    switch (i) {
        case 0: return offsetLeftButtom;
        case 1: return offsetLeftTop;
        case 2: return offsetRightTop;
        default: return offsetRightButtom;
    }
}

void UISkewImage::OnPopulateMesh(Host::VertexHelper& vh) {
    RawImage::OnPopulateMesh(vh);
    Host::UIVertex v;
    for (int k = 0; k < vh.currentVertCount(); ++k) {
        vh.PopulateUIVertex(v, k);
        // The vertex index alone picks the corner, so the base must emit its corners in
        // GetOffsetVector's order.
        v.position = v.position + GetOffsetVector(k);
        vh.SetUIVertex(v, k);
    }
}
