#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

class CrackController;

// The crack markers of the line preview. Released markers are hidden and reused, since the
// preview asks for them anew at every change of the drag.
class PoolCrack : public eng::Component {
public:
    static inline eng::Weak<PoolCrack> instance;
    // Registered template name of the marker.
    std::string objectPrefab = "Crack";
    // Idle markers, hidden, oldest first.
    std::vector<eng::Weak<CrackController>> pooledObjects;
    // Markers in use, in the order they were handed out.
    std::vector<eng::Weak<CrackController>> currentObjects;

    void Awake() override;
    void Start() override;

    // An idle marker shown again, else (unless `onlyPooled`) a new one; null when none is left.
    CrackController* GetObjectForType(bool onlyPooled, bool isParent);
    // Takes back every marker in use: destroyed when `isDestroy`, else hidden for reuse.
    void PoolObject(bool isDestroy);
    // Destroys every idle marker.
    void PoolObject();

    int CountCurrent() const;
    int CountPooled() const;

private:
    CrackController* TakeIdle();
};
