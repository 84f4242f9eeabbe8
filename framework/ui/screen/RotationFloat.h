#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace KorvelFramework
{

/// Idle motion for a decorative object: it spins about its own axes (by default -50 degrees a second
/// about the vertical) and may bob up and down. The bob advances a fixed step per frame, so one bob
/// lasts 2 pi / perRadian frames whatever the frame rate. Template fields: the fields below by name.
class RotationFloat : public engine::Component
{
public:
    bool isRotate = true;
    /// Euler degrees per second per unit of speed.
    glm::vec3 rotationAngle{0.0f, -10.0f, 0.0f};
    float rotationSpeed = 5.0f;
    bool isFloat = false;
    float flooatRadius = 0.2f;
    float radian = 0.0f;
    float perRadian = 0.03f;
    /// The local position taken at creation, the centre of the bob.
    glm::vec3 oldPos{0.0f};

    /// Turns by rotationAngle x rotationSpeed x the frame time, when isRotate.
    void Rotate();
    /// Advances the bob one step, when isFloat.
    void UpDownFloat();

    static void ReadFields(RotationFloat& motion, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace KorvelFramework
