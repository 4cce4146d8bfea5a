/*
 * Converts between screen pixels and world units for an orthographic view, and tracks one main
 * camera. Both conversions go through a -1 to 1 range centred on the camera and undo each other.
 */
#include "engine/input/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"

namespace eng {

Weak<Camera> Camera::main_;

void Camera::Awake() {
    // The first camera to wake stays main; later ones do not displace it.
    if (!main_) main_ = WeakSelf<Camera>();
}

void Camera::OnDestroy() {
    if (main_.Get() == this) main_.Reset();
}

Camera* Camera::main() { return main_.Get(); }

float Camera::Aspect() const { return static_cast<float>(Screen::width) / static_cast<float>(Screen::height); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 c = gameObject()->transform()->position();
    // On a 540 x 960 screen with size 5, halfW is 2.8125, so pixel x 540 lands 2.8125 right of the
    // camera.
    float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    float nx = screen.x / static_cast<float>(Screen::width) * 2 - 1;
    float ny = screen.y / static_cast<float>(Screen::height) * 2 - 1;
    return {c.x + nx * halfW, c.y + ny * halfH, c.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 c = gameObject()->transform()->position();
    float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    float nx = (world.x - c.x) / halfW, ny = (world.y - c.y) / halfH;
    return {(nx + 1) / 2 * static_cast<float>(Screen::width), (ny + 1) / 2 * static_cast<float>(Screen::height),
            world.z - c.z};
}

}  // namespace eng
