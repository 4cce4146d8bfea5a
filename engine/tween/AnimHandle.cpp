/*
 * Forwards sequence-building calls from a copyable handle to the shared SequenceTween and returns
 * a copy of the handle so that calls chain. Copies share one tween, so what is added through one
 * belongs to all. On an empty handle each call does nothing.
 */
#include "engine/tween/AnimHandle.h"

#include "engine/tween/SequenceTween.h"

namespace eng {

SequenceHandle::SequenceHandle(std::shared_ptr<SequenceTween> sequence) : TweenHandle(std::move(sequence)) {}

// The unchecked cast holds because the only constructor that fills tween_ takes a SequenceTween; a
// new way to set tween_ must keep that true. Gives null for a default handle.
SequenceTween* SequenceHandle::Sequence() const {
    return static_cast<SequenceTween*>(tween_.get());
}

SequenceHandle SequenceHandle::Append(const AnimHandle& tween) const {
    if (Sequence()) Sequence()->Append(tween.tween());
    return *this;
}

SequenceHandle SequenceHandle::Join(const AnimHandle& tween) const {
    if (Sequence()) Sequence()->Join(tween.tween());
    return *this;
}

SequenceHandle SequenceHandle::Insert(float at, const AnimHandle& tween) const {
    if (Sequence()) Sequence()->Insert(at, tween.tween());
    return *this;
}

SequenceHandle SequenceHandle::Prepend(const AnimHandle& tween) const {
    if (Sequence()) Sequence()->Prepend(tween.tween());
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (Sequence()) Sequence()->AppendInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    if (Sequence()) Sequence()->PrependInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> fn) const {
    if (Sequence()) Sequence()->AppendCallback(std::move(fn));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float at, std::function<void()> fn) const {
    if (Sequence()) Sequence()->InsertCallback(at, std::move(fn));
    return *this;
}

}  // namespace eng
