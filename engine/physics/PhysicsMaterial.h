#pragma once
// Surface values of a physics shape.
namespace engine {

struct PhysicsMaterial {
    float density = 1.f;
    float restitution = 0.f;
    float friction = 0.f;
    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float density_, float restitution_, float friction_)
        : density(density_), restitution(restitution_), friction(friction_) {}
};

}  // namespace engine
