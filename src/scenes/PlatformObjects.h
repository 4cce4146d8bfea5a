#pragma once

// Makes the persistent ads and push objects the first time a scene builder calls it; later
// calls (every later scene) find them alive and make nothing.
void CreatePlatformObjects();
