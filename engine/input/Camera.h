#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace eng {

// Orthographic camera looking along +z: a smaller z is nearer the viewer.
// orthographicSize is half the visible height in world units.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::FromBytes(20, 18, 48);

    void Awake() override;
    void OnDestroy() override;

    static Camera* main();
    float Aspect() const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

private:
    static Weak<Camera> main_;
};

}  // namespace eng
