// Host::NavMeshAgent: a component that walks its object across the navigation mesh. The host
// moves it along its path every frame (NavWorld's Update hook) and writes the object's position
// and facing; other agents are avoided at the chosen quality. Main thread.
#pragma once

#include "host/base/EnumNames.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class NavWorld;

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};
HOST_ENUM_NAMES(ObstacleAvoidanceType, NoObstacleAvoidance, LowQualityObstacleAvoidance, MedQualityObstacleAvoidance,
                GoodQualityObstacleAvoidance, HighQualityObstacleAvoidance);

class NavMeshAgent : public Behaviour {
public:
    // Metres per second; metres per second squared; degrees per second.
    float speed() const { return speed_; }
    void SetSpeed(float v);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float v);
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float v) { angularSpeed_ = v; }
    // The agent stops once it is this close to its destination.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v) { stoppingDistance_ = v; }
    float radius() const { return radius_; }
    void SetRadius(float v);
    float height() const { return height_; }
    void SetHeight(float v);
    // Height of the object's origin above the mesh surface.
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float v) { baseOffset_ = v; }
    // Areas the agent may walk: bit (1 << index) per area; -1 for all.
    int areaMask() const { return areaMask_; }
    void SetAreaMask(int mask);
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType t);

    // Stopped agents keep their path and brake; clearing the flag walks on.
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);

    // Enabled, active and placed on the mesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    bool hasPath() const { return hasPath_; }
    // Where the current path leads (on the mesh); the agent's position when it has none.
    Vector3 destination() const;
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Metres still to walk along the path; 0 without one.
    float remainingDistance() const;

    // Plans a path to the mesh point at `target`. False, with no path kept, when the agent is not
    // on the mesh or `target` is off the mesh (or in no area the agent may walk).
    bool SetDestination(Vector3 target);
    void ResetPath();
    // Moves the agent (and its object) to the mesh point at `position`, dropping its path. False,
    // with nothing moved, when there is no such point or the agent is not enabled.
    bool Warp(Vector3 position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    HOST_REFLECTED;
    friend class NavWorld;

    void AfterLoad() { ApplyParameters(); }
    // Joins the crowd at the mesh point at `position`; false when there is none.
    bool Place(Vector3 position);
    void LeaveCrowd();
    void ApplyParameters();
    bool RequestTarget();
    // Crowd steps, called by NavWorld around the crowd's update.
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float dt);
    // The crowd was rebuilt with a new mesh: join again where the object stands.
    void Rejoin();
    Vector3 MeshPosition() const;
    // The navigation state while this agent is in its crowd; null otherwise.
    NavWorld* Joined() const;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;
    int areaMask_ = -1;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

    int crowdIndex_ = -1;
    int filterSlot_ = 0;
    bool isStopped_ = false;
    bool hasPath_ = false;
    bool arrived_ = false;
    Vector3 destination_;
    Vector3 written_;  // the object position last written, to notice when others move it
};

}  // namespace Host
