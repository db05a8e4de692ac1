// One physics step of 500 dynamic bodies (boxes and balls, half each) dropped on a static mesh of
// rolling ground, through the host's physics (colliders, bodies, the solver behind them, the touch
// and trigger pass) and the same scene built straight on the solver library, stepped side by side:
// each iteration steps both, timed apart. Measured past a warm-up of 30 steps (the bodies land,
// pile and roll), 120 steps of 1/60 s: "oursMs" and "rawMs" are the median steps in this thread's
// CPU time (other programs on the machine do not count), "ratio" ours over raw, "oursAllocs" the
// host's heap allocations (operator new) per step of ours. Main thread.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/MeshCollider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kBodies = 500;
constexpr int kWarmUp = 30;
constexpr int kMeasured = 120;
constexpr int kCells = 30;      // quads a side of the ground
constexpr float kCell = 2.0f;   // metres a quad
constexpr float kHalf = 0.25f;  // a box's half edge, a ball's radius
constexpr float kFriction = 0.6f;

// The ground: a grid of quads over rolling heights, centred on the origin.
struct Ground {
    std::vector<Host::Vector3> vertices;
    std::vector<int> triangles;
    Ground() {
        const float origin = -kCells * kCell / 2;
        for (int z = 0; z <= kCells; ++z)
            for (int x = 0; x <= kCells; ++x) {
                const float px = origin + x * kCell, pz = origin + z * kCell;
                vertices.push_back({px, 0.3f * std::sin(px / 3) * std::cos(pz / 3), pz});
            }
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x) {
                const int a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
    }
};

// Where body i starts: a grid 1.2 m apart, in two layers, a little above the ground.
Host::Vector3 Start(int i) {
    const int perLayer = 250, row = 25;
    const int layer = i / perLayer, j = i % perLayer;
    return {-15.0f + 1.2f * (j % row), 1.0f + 1.2f * layer, -6.0f + 1.2f * (j / row)};
}

// The scene through the host's physics.
struct Ours {
    std::vector<Host::GameObject*> objects;
    explicit Ours(const Ground& ground) {
        Host::World& world = Bench::TheHost("physics-bench").world();
        Host::GameObject* g = world.CreateGameObject("Ground");
        g->AddComponent<Host::MeshCollider>()->SetMesh(ground.vertices, ground.triangles);
        objects.push_back(g);
        for (int i = 0; i < kBodies; ++i) {
            Host::GameObject* b = world.CreateGameObject("Body" + std::to_string(i));
            b->transform()->SetPosition(Start(i));
            if (i % 2)
                b->AddComponent<Host::SphereCollider>()->SetRadius(kHalf);
            else
                b->AddComponent<Host::BoxCollider>()->SetSize(Host::Vector3::one() * (2 * kHalf));
            b->AddComponent<Host::Rigidbody>();
            objects.push_back(b);
        }
    }
    ~Ours() {
        for (Host::GameObject* g : objects) Bench::TheHost("physics-bench").world().DestroyImmediate(g);
    }
    void Step() { Host::PhysicsWorld::Current()->Step(kStep); }
};

// The same scene on the solver library alone.
struct Raw {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<btVector3> vertices;
    std::vector<int> triangles;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    btCollisionObject groundObject;
    btBoxShape box{btVector3(kHalf, kHalf, kHalf)};
    btSphereShape ball{kHalf};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit Raw(const Ground& ground) : triangles(ground.triangles) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const Host::Vector3& v : ground.vertices) vertices.emplace_back(v.x, v.y, v.z);
        array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(triangles.size() / 3), triangles.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertices.size()), vertices.front().m_floats, static_cast<int>(sizeof(btVector3)));
        groundShape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        groundObject.setCollisionShape(groundShape.get());
        // The library multiplies the two sides' friction: this gives the host's average of 0.6.
        groundObject.setFriction(std::sqrt(kFriction));
        world.addCollisionObject(&groundObject, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        box.setMargin(0.04f);
        for (int i = 0; i < kBodies; ++i) {
            btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&ball) : &box;
            btVector3 inertia;
            shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
            const Host::Vector3 at = Start(i);
            info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
            info.m_friction = std::sqrt(kFriction);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    ~Raw() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&groundObject);
    }
    void Step() { world.stepSimulation(kStep, 0, kStep); }
};

// Milliseconds of this thread's CPU time.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_MeshPileStep(benchmark::State& state) {
    const Ground ground;
    Ours ours(ground);
    Raw raw(ground);
    for (int i = 0; i < kWarmUp; ++i) {
        ours.Step();
        raw.Step();
    }
    std::vector<double> oursMs, rawMs;
    oursMs.reserve(kMeasured);
    rawMs.reserve(kMeasured);
    long long oursAllocs = 0;
    const auto timed = [&](auto& scene, std::vector<double>& into) {
        const long long allocs = g_allocations.load();
        const double start = ThreadMs();
        scene.Step();
        into.push_back(ThreadMs() - start);
        if (&into == &oursMs) oursAllocs += g_allocations.load() - allocs;
    };
    for (auto _ : state) {
        // Alternately first, so that neither always runs on the other's warm caches.
        if (oursMs.size() % 2) {
            timed(ours, oursMs);
            timed(raw, rawMs);
        } else {
            timed(raw, rawMs);
            timed(ours, oursMs);
        }
    }
    state.counters["oursMs"] = Median(oursMs);
    state.counters["rawMs"] = Median(rawMs);
    state.counters["ratio"] = Median(oursMs) / Median(rawMs);
    state.counters["oursAllocs"] = static_cast<double>(oursAllocs) / static_cast<double>(oursMs.size());
    // The bodies still awake at the end on each side: the two scenes should stay alike.
    state.counters["oursAwake"] =
        static_cast<double>(std::count_if(ours.objects.begin() + 1, ours.objects.end(), [](Host::GameObject* g) {
            return !g->GetComponent<Host::Rigidbody>()->IsSleeping();
        }));
    state.counters["rawAwake"] = static_cast<double>(
        std::count_if(raw.bodies.begin(), raw.bodies.end(), [](const auto& b) { return b->isActive(); }));
}
BENCHMARK(BM_MeshPileStep)->Iterations(kMeasured)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
