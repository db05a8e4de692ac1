// meshgen's catalogue: the game's models (each a Shape, its submeshes in the order of the material
// slots the content gives its renderer), the built-in primitives the content names as meshes, and
// the flat-coloured materials. Change a model or a colour here and run meshgen again.
#pragma once

#include <string>
#include <vector>

#include "app/meshgen/Shape.h"

namespace MeshGen {

struct Model {
    std::string name;
    Shape shape;
};

struct Primitive {
    std::string name;
    std::string primitive;  // Cube, Sphere or Plane
};

struct MaterialEntry {
    std::string name;
    std::string shader;
    float colour[4];
};

std::vector<Model> Models();
std::vector<Primitive> Primitives();
std::vector<MaterialEntry> Materials();

}  // namespace MeshGen
