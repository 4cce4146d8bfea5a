#include "screens/DialogPop.h"

#include "engine/core/Transform.h"
#include "engine/tween/Anim.h"

eng::AnimHandle DialogPop::Play(eng::Transform* t, std::function<void()> done) {
    if (!t) {
        if (done) done();
        return {};
    }
    // A pop cut short by the next one would leave the panel a little too large.
    if (eng::Anim::Kill(t) > 0) t->SetLocalScale(eng::Vector3::Uniform(1));
    eng::AnimHandle pop = eng::Anim::Scale(t, SCALE, HALF_SECONDS).SetLoops(2, eng::LoopType::Yoyo);
    if (done) pop.OnComplete(std::move(done));
    return pop;
}
