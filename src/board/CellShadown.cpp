/*
 * Dresses and places one jewel square over a cell. The two-argument placement leaves it there
 * until someone else removes it; the three-argument one also hands it to the pool with a delay, so
 * a clearing overlay needs no further call.
 */
#include "board/CellShadown.h"

#include <cstdlib>

#include "board/MyResources.h"
#include "board/PoolsCellShadown.h"
#include "config/Data.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

void CellShadown::SetSprite(int idSprite, eng::Color color) {
    // Without the resources the old sprite stays, but the colour is still applied.
    if (MyResources* res = MyResources::instance.Get()) spr->SetSprite(res->Jewel(idSprite));
    spr->SetColor(color);
}

void CellShadown::SetTranform(float scale, eng::Vector3 position) {
    mTransform->SetLocalScale(eng::Vector3::Uniform(scale * Data::scaleBlockTypeGame));
    mTransform->SetPosition(position - eng::Vector3(0, 0, 0.1f));
}

void CellShadown::SetTranform(float scale, eng::Vector3 position, int delta) {
    SetTranform(scale, position);
    // Only the distance counts, not the side: delta -3 and 3 both wait 3 × DISTANCE_EFFECT.
    if (PoolsCellShadown* pool = PoolsCellShadown::instance.Get())
        pool->PoolObject(this, static_cast<float>(std::abs(delta)) * Data::DISTANCE_EFFECT);
}
