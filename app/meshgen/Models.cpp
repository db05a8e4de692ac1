#include "app/meshgen/Models.h"

#include <cmath>

namespace MeshGen {

namespace {

Place At(float x, float y, float z, Vector3 euler = {}) {
    return {{x, y, z}, euler};
}

// A person about 1.9 m tall facing +z: legs, a six-sided body with its arms and shoulders in
// `clothes`, hands and head in `skin`, boots and belt in `leather`.
void Person(Shape& s, int clothes, int skin, int leather) {
    for (float side : {-1.0f, 1.0f}) {
        s.Box(leather, At(0.15f * side, 0.4f, 0), {0.22f, 0.8f, 0.26f});
        s.Box(clothes, At(0.45f * side, 1.14f, 0), {0.16f, 0.56f, 0.18f});
        s.Box(skin, At(0.45f * side, 0.8f, 0), {0.14f, 0.14f, 0.14f});
        s.Ball(clothes, At(0.36f * side, 1.42f, 0), {0.15f, 0.12f, 0.15f}, 3, 6);
    }
    s.Frustum(clothes, At(0, 0.8f, 0), 0.32f, 0.36f, 0.65f, 6);
    s.Box(leather, At(0, 0.86f, 0), {0.62f, 0.1f, 0.58f});
    s.Box(skin, At(0, 1.62f, 0), {0.34f, 0.34f, 0.34f});
}

Model Hero() {
    Model m{"Hero", Shape(3)};  // tunic, skin, leather
    Person(m.shape, 0, 1, 2);
    m.shape.Frustum(0, At(0, 1.76f, 0), 0.26f, 0.0f, 0.4f, 6);  // the hood
    m.shape.Box(0, At(0, 1.1f, -0.26f), {0.6f, 0.8f, 0.06f});   // the cape
    return m;
}

Model Swordsman() {
    Model m{"Swordsman", Shape(4)};  // coat, skin, leather, steel
    Person(m.shape, 0, 1, 2);
    m.shape.Frustum(0, At(0, 1.76f, 0), 0.24f, 0.06f, 0.3f, 5);     // the helmet
    m.shape.Box(3, At(0.56f, 0.9f, 0.45f), {0.07f, 0.07f, 1.0f});   // the blade
    m.shape.Box(2, At(0.56f, 0.9f, -0.08f), {0.3f, 0.08f, 0.08f});  // the guard
    return m;
}

Model Archer() {
    Model m{"Archer", Shape(4)};  // coat, skin, leather, wood
    Person(m.shape, 0, 1, 2);
    m.shape.Frustum(0, At(0, 1.76f, 0), 0.25f, 0.0f, 0.45f, 4);  // the pointed cap
    // The bow in the left hand, a bent stave of three pieces.
    m.shape.Box(3, At(-0.56f, 1.0f, 0.22f), {0.06f, 0.7f, 0.06f});
    m.shape.Box(3, At(-0.56f, 1.42f, 0.12f, {-30, 0, 0}), {0.06f, 0.4f, 0.06f});
    m.shape.Box(3, At(-0.56f, 0.58f, 0.12f, {30, 0, 0}), {0.06f, 0.4f, 0.06f});
    m.shape.Box(2, At(0.12f, 1.25f, -0.3f, {0, 0, 20}), {0.18f, 0.7f, 0.18f});  // the quiver
    return m;
}

// A hulking brute about 2.9 m tall: thick legs, a broad body, long arms and a small head, an iron
// ball on a short haft in the right hand for its ground smash.
Model Giant() {
    Model m{"Giant", Shape(3)};  // hide, leather, iron
    for (float side : {-1.0f, 1.0f}) {
        m.shape.Box(1, At(0.3f * side, 0.55f, 0), {0.42f, 1.1f, 0.46f});
        m.shape.Box(0, At(0.9f * side, 1.55f, 0.05f), {0.34f, 1.1f, 0.36f});
        m.shape.Box(0, At(0.9f * side, 0.92f, 0.08f), {0.3f, 0.3f, 0.3f});
        m.shape.Ball(0, At(0.72f * side, 2.2f, 0), {0.32f, 0.26f, 0.32f}, 3, 6);
    }
    m.shape.Frustum(0, At(0, 1.1f, 0), 0.62f, 0.72f, 1.2f, 7);
    m.shape.Box(1, At(0, 1.2f, 0), {1.3f, 0.2f, 1.0f});
    m.shape.Box(0, At(0, 2.55f, 0.1f), {0.44f, 0.42f, 0.44f});
    m.shape.Box(2, At(0.9f, 0.95f, 0.55f, {90, 0, 0}), {0.1f, 0.8f, 0.1f});  // the haft
    m.shape.Ball(2, At(0.9f, 0.95f, 1.05f), {0.38f, 0.38f, 0.38f}, 4, 8);   // the iron ball
    return m;
}

// A robed caster: a long robe to the ground, a tall pointed hat, a staff with a glowing orb.
Model Mage() {
    Model m{"Mage", Shape(5)};  // robe, skin, leather, wood, orb
    Person(m.shape, 0, 1, 2);
    m.shape.Frustum(0, At(0, 0, 0), 0.46f, 0.32f, 0.9f, 8);       // the robe's skirt
    m.shape.Frustum(0, At(0, 1.74f, 0), 0.36f, 0.34f, 0.06f, 8);  // the hat's brim
    m.shape.Frustum(0, At(0, 1.8f, 0), 0.22f, 0.0f, 0.65f, 6);    // the hat
    m.shape.Box(3, At(0.56f, 1.0f, 0.2f), {0.07f, 1.9f, 0.07f});  // the staff
    m.shape.Ball(4, At(0.56f, 2.02f, 0.2f), {0.16f, 0.16f, 0.16f}, 3, 6);
    return m;
}

// A mage's fireball: a core in a ragged shell.
Model Fireball() {
    Model m{"Fireball", Shape(2)};  // flame, ember
    m.shape.Ball(0, At(0, 0, 0), {0.22f, 0.22f, 0.22f}, 3, 6);
    m.shape.Ball(1, At(0, 0, -0.12f, {0, 30, 0}), {0.3f, 0.26f, 0.36f}, 3, 5);
    return m;
}

Model Villager() {
    Model m{"Villager", Shape(4)};  // tunic, skin, leather, straw
    Person(m.shape, 0, 1, 2);
    m.shape.Frustum(3, At(0, 1.78f, 0), 0.48f, 0.14f, 0.16f, 8);
    m.shape.Frustum(3, At(0, 1.94f, 0), 0.14f, 0.1f, 0.12f, 8);
    return m;
}

Model Tree() {
    Model m{"Tree", Shape(2)};  // bark, leaves
    m.shape.Frustum(0, At(0, 0, 0), 0.24f, 0.16f, 1.2f, 6);
    m.shape.Frustum(1, At(0, 0.9f, 0), 1.25f, 0.0f, 1.7f, 7);
    m.shape.Frustum(1, At(0, 1.9f, 0, {0, 25, 0}), 0.9f, 0.0f, 1.4f, 7);
    return m;
}

Model Rock() {
    Model m{"Rock", Shape(1)};
    m.shape.Ball(0, At(0, 0.45f, 0, {0, 15, 0}), {0.85f, 0.6f, 0.7f}, 4, 6);
    m.shape.Ball(0, At(0.6f, 0.25f, -0.35f, {0, 40, 0}), {0.4f, 0.32f, 0.4f}, 3, 5);
    return m;
}

Model Crate() {
    Model m{"Crate", Shape(2)};  // boards, frame
    m.shape.Box(0, At(0, 0.45f, 0), {0.9f, 0.9f, 0.9f});
    m.shape.Box(1, At(0, 0.45f, 0), {0.94f, 0.14f, 0.94f});
    for (float x : {-0.43f, 0.43f})
        for (float z : {-0.43f, 0.43f}) m.shape.Box(1, At(x, 0.45f, z), {0.12f, 0.93f, 0.12f});
    return m;
}

Model IronVein() {
    Model m{"IronVein", Shape(2)};  // stone, ore
    m.shape.Ball(0, At(0, 0.5f, 0, {0, 30, 0}), {0.95f, 0.65f, 0.8f}, 4, 6);
    m.shape.Box(1, At(0.3f, 0.95f, -0.2f, {20, 30, 10}), {0.35f, 0.35f, 0.35f});
    m.shape.Box(1, At(-0.45f, 0.75f, -0.35f, {-15, 60, 25}), {0.3f, 0.3f, 0.3f});
    m.shape.Box(1, At(0.1f, 0.6f, -0.7f, {35, 10, -20}), {0.28f, 0.28f, 0.28f});
    return m;
}

// The statue's pedestal and, by repair level, more of the guardian on it: rubble (0), the robe (1),
// the body and arms (2), the head with a golden helmet, spear and shield (3).
Model Statue(int level) {
    Model m{"Statue" + std::to_string(level), Shape(level == 3 ? 2 : 1)};  // marble, gold (the whole one)
    Shape& s = m.shape;
    s.Box(0, At(0, 0.3f, 0), {1.8f, 0.6f, 1.8f});
    s.Box(0, At(0, 0.7f, 0), {1.3f, 0.2f, 1.3f});
    if (level == 0) {
        s.Box(0, At(0.3f, 0.95f, 0.1f, {10, 20, 0}), {0.45f, 0.3f, 0.4f});
        s.Box(0, At(-0.3f, 0.9f, -0.2f, {0, -30, 8}), {0.35f, 0.2f, 0.3f});
        s.Box(0, At(0.95f, 0.1f, -0.9f, {0, 40, 0}), {0.3f, 0.2f, 0.3f});
        return m;
    }
    s.Frustum(0, At(0, 0.8f, 0), 0.42f, 0.32f, 1.0f, 6);
    if (level == 1) return m;
    s.Frustum(0, At(0, 1.8f, 0), 0.32f, 0.4f, 0.75f, 6);
    for (float side : {-1.0f, 1.0f}) s.Box(0, At(0.52f * side, 2.2f, 0), {0.2f, 0.7f, 0.2f});
    if (level == 2) return m;
    s.Ball(0, At(0, 2.8f, 0), {0.22f, 0.26f, 0.22f}, 4, 6);
    s.Frustum(1, At(0, 2.9f, 0), 0.26f, 0.1f, 0.32f, 6);
    s.Box(1, At(0.55f, 2.4f, 0.1f), {0.08f, 3.0f, 0.08f});
    s.Frustum(1, At(0.55f, 3.9f, 0.1f), 0.12f, 0.0f, 0.4f, 4);
    s.Frustum(1, At(-0.62f, 2.1f, 0.0f, {0, 0, 90}), 0.45f, 0.45f, 0.08f, 8);
    return m;
}

// The attack range on the ground, 1 across the radius: the scene scales it.
Model AuraRing() {
    Model m{"AuraRing", Shape(1)};
    m.shape.Ring(0, At(0, 0.03f, 0), 0.9f, 1.0f, 0.03f, 32);
    return m;
}

Model Workshop() {
    Model m{"Workshop", Shape(3)};  // walls, roof, door and beams
    Shape& s = m.shape;
    s.Box(0, At(0, 1.0f, 0), {3.0f, 2.0f, 2.6f});
    s.Frustum(1, At(0, 2.0f, 0, {0, 45, 0}), 2.35f, 0.0f, 1.4f, 4);
    s.Box(2, At(0, 0.75f, -1.31f), {0.8f, 1.5f, 0.06f});
    for (float x : {-1.5f, 1.5f}) s.Box(2, At(x, 1.0f, -1.3f), {0.16f, 2.0f, 0.16f});
    return m;
}

Model Forge() {
    Model m{"Forge", Shape(4)};  // stone, roof, glow, iron
    Shape& s = m.shape;
    s.Box(0, At(0, 0.9f, 0), {3.0f, 1.8f, 2.6f});
    s.Frustum(1, At(0, 1.8f, 0, {0, 45, 0}), 2.35f, 0.0f, 1.2f, 4);
    s.Box(0, At(0.9f, 2.4f, 0.5f), {0.55f, 1.8f, 0.55f});
    s.Box(2, At(0, 0.6f, -1.31f), {1.1f, 0.6f, 0.06f});
    s.Box(3, At(-1.0f, 0.35f, -1.8f), {0.65f, 0.3f, 0.35f});
    s.Box(3, At(-1.0f, 0.12f, -1.8f), {0.3f, 0.24f, 0.25f});
    return m;
}

void BridgePosts(Shape& s, int stone) {
    for (float x : {-2.4f, 2.4f}) {
        s.Box(stone, At(x, 1.1f, -2.0f), {0.7f, 2.2f, 0.7f});
        s.Frustum(stone, At(x, 2.2f, -2.0f, {0, 45, 0}), 0.5f, 0.0f, 0.4f, 4);
    }
}

// The old bridge: its posts and a few loose, broken boards.
Model OldBridge() {
    Model m{"OldBridge", Shape(2)};  // boards, stone
    BridgePosts(m.shape, 1);
    const float xs[] = {-1.5f, -0.6f, 1.2f};
    const float turn[] = {8.0f, -5.0f, 14.0f};
    for (int i = 0; i < 3; ++i) m.shape.Box(0, At(xs[i], 0.1f, 0, {0, turn[i], 4}), {0.55f, 0.12f, 3.6f});
    return m;
}

// The mended bridge: a whole deck with its rails and a beam over the way.
Model NewBridge() {
    Model m{"NewBridge", Shape(2)};  // boards, stone
    Shape& s = m.shape;
    BridgePosts(s, 1);
    s.Box(0, At(0, 0.12f, 0), {4.2f, 0.2f, 4.4f});
    for (float x : {-2.0f, 2.0f}) {
        s.Box(0, At(x, 0.75f, 0), {0.14f, 0.14f, 4.4f});
        for (float z : {-1.8f, 0.0f, 1.8f}) s.Box(0, At(x, 0.45f, z), {0.14f, 0.7f, 0.14f});
    }
    s.Box(0, At(0, 2.3f, -2.0f), {5.6f, 0.35f, 0.45f});
    return m;
}

Model Cage() {
    Model m{"Cage", Shape(1)};
    Shape& s = m.shape;
    s.Frustum(0, At(0, 0, 0), 1.0f, 1.0f, 0.12f, 8);
    s.Frustum(0, At(0, 2.1f, 0), 1.0f, 0.2f, 0.45f, 8);
    for (int i = 0; i < 10; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / 10;
        s.Box(0, At(0.92f * std::cos(a), 1.1f, 0.92f * std::sin(a)), {0.07f, 2.0f, 0.07f});
    }
    return m;
}

// The seal: a round stone standing on its base, a glowing rune on its face.
Model SealStone() {
    Model m{"SealStone", Shape(2)};  // stone, rune
    m.shape.Box(0, At(0, 0.15f, 0), {3.8f, 0.3f, 1.3f});
    m.shape.Frustum(0, At(0, 1.9f, -0.2f, {90, 0, 0}), 1.6f, 1.6f, 0.4f, 10);
    m.shape.Box(1, At(0, 1.9f, -0.23f), {0.5f, 0.5f, 0.06f});
    return m;
}

Model Gem() {
    Model m{"Gem", Shape(1)};
    m.shape.Ball(0, At(0, 0.7f, 0), {0.28f, 0.42f, 0.28f}, 2, 6);
    return m;
}

Model Sack() {
    Model m{"Sack", Shape(2)};  // cloth, cord
    m.shape.Ball(0, At(0, 0.38f, 0), {0.42f, 0.4f, 0.36f}, 4, 7);
    m.shape.Frustum(1, At(0, 0.72f, 0), 0.12f, 0.08f, 0.12f, 6);
    m.shape.Frustum(0, At(0, 0.82f, 0), 0.1f, 0.18f, 0.14f, 6);
    return m;
}

Model Altar() {
    Model m{"Altar", Shape(2)};  // stone, flame
    m.shape.Box(0, At(0, 0.4f, 0), {1.4f, 0.8f, 0.9f});
    m.shape.Box(0, At(0, 0.85f, 0), {1.6f, 0.1f, 1.0f});
    m.shape.Frustum(1, At(0, 0.9f, 0), 0.14f, 0.0f, 0.4f, 5);
    return m;
}

// A fog bank across the map: as wide and deep as the navigation block it stands on.
Model FogWall() {
    Model m{"FogWall", Shape(1)};
    m.shape.Box(0, At(0, 1.5f, 0), {60.0f, 3.0f, 4.0f});
    for (int i = 0; i < 12; ++i)
        m.shape.Ball(0, At(-27.5f + 5.0f * static_cast<float>(i), 3.0f, 0), {2.6f, 0.9f, 2.0f}, 3, 6);
    return m;
}

// The thrown spear, along +z about its middle.
Model Spear() {
    Model m{"Spear", Shape(2)};  // shaft, head
    m.shape.Box(0, At(0, 0, 0), {0.06f, 0.06f, 1.6f});
    m.shape.Frustum(1, At(0, 0, 0.8f, {90, 0, 0}), 0.09f, 0.0f, 0.32f, 4);
    return m;
}

// A marker above a target, pointing down.
Model Marker() {
    Model m{"Marker", Shape(1)};
    m.shape.Frustum(0, At(0, 0, 0), 0.0f, 0.36f, 0.6f, 6);
    m.shape.Box(0, At(0, 0.9f, 0), {0.22f, 0.6f, 0.22f});
    return m;
}

}  // namespace

std::vector<Model> Models() {
    std::vector<Model> out;
    for (Model (*make)() :
         {Hero,      Swordsman, Archer, Giant,    Mage,  Fireball, Villager, Tree,   Rock,   Crate,  IronVein,
          AuraRing,  Workshop,  Forge,  OldBridge, NewBridge, Cage, SealStone, Gem, Sack, Altar, FogWall, Spear,
          Marker})
        out.push_back(make());
    for (int level = 0; level < 4; ++level) out.push_back(Statue(level));
    return out;
}

std::vector<Primitive> Primitives() {
    return {{"Ground", "Plane"}, {"Sphere", "Sphere"}};
}

std::vector<MaterialEntry> Materials() {
    const char* lit = "Standard";
    const char* unlit = "Unlit/Color";
    const char* clear = "Unlit/Transparent";
    return {
        {"HeroTunic", lit, {0.16f, 0.42f, 0.92f, 1}},  {"Skin", lit, {0.96f, 0.78f, 0.62f, 1}},
        {"Leather", lit, {0.30f, 0.22f, 0.16f, 1}},    {"SwordsmanCoat", lit, {0.86f, 0.16f, 0.14f, 1}},
        {"ArcherCoat", lit, {0.58f, 0.22f, 0.80f, 1}}, {"VillagerTunic", lit, {0.80f, 0.58f, 0.30f, 1}},
        {"Straw", lit, {0.92f, 0.82f, 0.42f, 1}},      {"Steel", lit, {0.72f, 0.75f, 0.80f, 1}},
        {"Wood", lit, {0.62f, 0.44f, 0.26f, 1}},       {"WoodDark", lit, {0.40f, 0.27f, 0.15f, 1}},
        {"Plank", lit, {0.74f, 0.58f, 0.38f, 1}},      {"Bark", lit, {0.45f, 0.30f, 0.18f, 1}},
        {"Leaves", lit, {0.16f, 0.48f, 0.20f, 1}},     {"Stone", lit, {0.56f, 0.56f, 0.58f, 1}},
        {"IronOre", lit, {0.68f, 0.40f, 0.26f, 1}},    {"Iron", lit, {0.36f, 0.38f, 0.44f, 1}},
        {"Marble", lit, {0.90f, 0.88f, 0.82f, 1}},     {"Gold", lit, {0.95f, 0.75f, 0.22f, 1}},
        {"RoofSlate", lit, {0.36f, 0.40f, 0.48f, 1}},  {"RoofTile", lit, {0.72f, 0.38f, 0.22f, 1}},
        {"SealStone", lit, {0.42f, 0.44f, 0.52f, 1}},  {"Sack", lit, {0.74f, 0.62f, 0.42f, 1}},
        {"Meadow", lit, {0.40f, 0.66f, 0.30f, 1}},     {"Grove", lit, {0.33f, 0.56f, 0.27f, 1}},
        {"Ruins", lit, {0.54f, 0.56f, 0.46f, 1}},      {"GemRed", lit, {0.95f, 0.12f, 0.22f, 1}},
        {"GemYellow", lit, {1.00f, 0.85f, 0.12f, 1}},  {"GemBlue", lit, {0.15f, 0.45f, 1.00f, 1}},
        {"GemPurple", lit, {0.70f, 0.22f, 0.95f, 1}},  {"Ember", unlit, {1.00f, 0.48f, 0.12f, 1}},
        {"Flame", unlit, {1.00f, 0.66f, 0.18f, 1}},    {"Rune", unlit, {0.40f, 0.95f, 1.00f, 1}},
        {"Marker", unlit, {1.00f, 0.86f, 0.20f, 1}},   {"Aura", clear, {1.00f, 0.86f, 0.30f, 0.7f}},
        {"Fog", clear, {0.88f, 0.90f, 0.96f, 0.92f}},  {"GiantHide", lit, {0.72f, 0.36f, 0.50f, 1}},
        {"MageRobe", lit, {0.10f, 0.62f, 0.66f, 1}},
    };
}

}  // namespace MeshGen
