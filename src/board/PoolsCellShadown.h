#pragma once
#include <string>
#include <vector>

#include "board/CellShadown.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

// Keeps the jewel squares of the preview and of the clearing overlays for reuse. Shown
// preview squares are also listed in pooledObjectsSuggest so that one call takes them back.
class PoolsCellShadown : public eng::Component {
public:
    static inline eng::Weak<PoolsCellShadown> instance;

    // Template name, also the only kind name this pool answers.
    std::string objectPrefab = "CellShadown";
    std::vector<eng::Weak<CellShadown>> pooledObjects;
    std::vector<eng::Weak<CellShadown>> pooledObjectsSuggest;

    void Awake() override;

    // Reuses the oldest pooled square or makes one; none for another kind name, or when
    // onlyPooled and nothing is pooled.
    CellShadown* GetObjectForType(const std::string& objectType, bool onlyPooled, bool isParent,
                                  bool isSuggest);
    // time 0: pooled at once; otherwise destroyed after `time` unscaled seconds.
    void PoolObject(CellShadown* obj, float time);
    void PoolObject(CellShadown* obj, bool isDestroy);
    // Takes back the landing preview.
    void ResetSuggest();
    // Destroys every square under the pool, shown, pooled or on its way out.
    void PoolObjectChild();
    // Destroys the pooled squares; squares in use stay.
    void PoolObject();

    int CountPooled() const;
    int CountSuggest() const;
    int CountLive() const;
};
