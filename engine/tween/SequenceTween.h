#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

// A timeline of child tweens, each placed at a start time. The sequence drives its children
// (the runner never sees them): a child's local time is the sequence time minus its start time,
// clamped to its slot. Moving forwards, every event of every child fires in time order (equal
// times in the order the children were added); moving backwards (Yoyo, a Restart loop beginning
// again, an overshooting ease) only shows values. A Restart loop puts every child back to its
// start, the earliest last, so it begins from the values its first pass started from.
//
// Children keep their own delay, ease and finite loops; a child looping forever plays one pass.
// Build the sequence before it starts: additions to a started sequence, and tweens that have
// started or already belong to a sequence, are refused with a warning.
class SequenceTween : public Tween {
public:
    SequenceTween();
    ~SequenceTween() override;

    bool Append(std::shared_ptr<Tween> tween);
    bool Join(std::shared_ptr<Tween> tween);
    bool Insert(double at, std::shared_ptr<Tween> tween);
    bool Prepend(std::shared_ptr<Tween> tween);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool AppendCallback(std::function<void()> fn);
    bool InsertCallback(double at, std::function<void()> fn);

    size_t childCount() const { return children_.size(); }
    void Release() override;

protected:
    Owner OwnerState() const override;
    void RenderPass(int loop, double passTime) override;
    void OnPassRestart() override;
    double NextEventInPass() const override;

private:
    struct Child {
        double at;
        double length;
        std::shared_ptr<Tween> tween;
    };
    bool CanEdit() const;
    bool Adopt(const std::shared_ptr<Tween>& tween);
    void Place(double at, std::shared_ptr<Tween> tween);
    void RenderForward(double to);
    void RenderBackward(double to);

    std::vector<Child> children_;
    double end_ = 0;        // the sequence's length so far
    double lastStart_ = 0;  // where Join places a child: the start of the element added last
    double position_ = 0;   // the sequence time last shown
};

}  // namespace eng
