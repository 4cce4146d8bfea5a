/*
 * Fits an orthographic camera to the screen. Awake derives the allowed aspect range from the
 * design sizes, and UpdateCamera computes the half-height for the current orientation, then
 * notifies the listeners. Update repeats this when the screen size changes.
 */
#include "platform/CCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"

void CCamera::Awake() {
    cam = gameObject()->GetComponent<eng::Camera>();
    // Equal width limits make the width the fixed side; otherwise minHeight is.
    matchWidth = minWidth == maxWidth;
    if (!landscape) {
        minAspect = minHeight / std::max(minWidth, maxWidth);
        maxAspect = maxHeight / std::min(minWidth, maxWidth);
    } else {
        minAspect = minWidth / std::min(minHeight, maxHeight);
        maxAspect = maxWidth / std::max(minHeight, maxHeight);
    }
    UpdateCamera();
}

void CCamera::Update() {
    if (eng::Screen::width != screenWidth || eng::Screen::height != screenHeight) UpdateCamera();
}

void CCamera::UpdateCamera() {
    // Stored first, so Update does not see the same change again next frame.
    screenWidth = eng::Screen::width;
    screenHeight = eng::Screen::height;
    if (!landscape)
        SetUpForPortrait();
    else
        SetUpForLandscape();
    for (auto& callback : onScreenSizeChanged)
        if (callback) callback();
}

void CCamera::SetUpForPortrait() {
    aspect = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    float a = std::min(std::max(aspect, minAspect), maxAspect);
    if (matchWidth) {
        width = minWidth / 200;
        height = a * width;
    } else {
        height = minHeight / 200;
        width = height / a;
    }
    // Beyond maxAspect the height grows to keep the width whole. With the 720 x 1340 defaults,
    // aspect 2 gives 2 * 3.6 = 7.2, while 1.5 keeps 6.7.
    float size = aspect < maxAspect ? height : aspect * width;
    if (cam) cam->orthographicSize = size;
    virtualHeight = size * 200;
    virtualWidth = virtualHeight / aspect;
}

void CCamera::SetUpForLandscape() {
    aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    float a = std::min(std::max(aspect, minAspect), maxAspect);
    if (matchWidth) {
        width = minWidth / 200;
        height = width / a;
    } else {
        height = minHeight / 200;
        width = a * height;
    }
    // Below minAspect the view grows in height so that the full width stays visible.
    float size = aspect < minAspect ? width / aspect : height;
    if (cam) cam->orthographicSize = size;
    virtualHeight = size * 200;
    virtualWidth = virtualHeight * aspect;
}
