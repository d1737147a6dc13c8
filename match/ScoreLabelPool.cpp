#include "match/ScoreLabelPool.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"

#include <string>

namespace {

constexpr const char* kScoreFont = "fonts/font_score_show.fnt";
// Enough spares for the biggest clear; more than that are let go.
constexpr std::size_t kMostSpares = 400;

// The label colour of a score; false for the font's own colour.
bool scoreColour(int score, engine::Rgb& colour) {
    struct Band {
        int from;
        engine::Rgb colour;
    };
    static const Band bands[] = {
        {750, {255, 13, 0}},  {450, {158, 0, 255}}, {400, {255, 0, 170}}, {350, {255, 135, 0}},
        {300, {144, 255, 0}}, {250, {0, 255, 56}},  {200, {0, 255, 164}},
    };
    for (const Band& band : bands) {
        if (score >= band.from) {
            colour = band.colour;
            return true;
        }
    }
    return false;
}

} // namespace

// A score label that keeps its show, so showing again builds nothing: only the lead-in wait
// takes the new delay. The last step hands the label back to its pool.
class ScoreLabelPool::ScoreLabel : public engine::Label {
public:
    static ScoreLabel* create(ScoreLabelPool* pool) {
        auto* label = new ScoreLabel();
        label->init();
        label->setBMFontFilePath(kScoreFont);
        label->fontColour_ = label->getColor();
        label->lead_ = engine::DelayTime::create(0);
        label->show_ = engine::Sequence::create(
            label->lead_, engine::ScaleTo::create(0, 1.2f), engine::MoveBy::create(0.1f, engine::Vec2(0, 10)),
            engine::DelayTime::create(0.2f), engine::FadeOut::create(0.1f),
            engine::CallFunc::create([pool, label] { pool->giveBack(label); }));
        label->lead_->retain();
        label->show_->retain();
        label->autorelease();
        return label;
    }
    ~ScoreLabel() override {
        show_->release();
        lead_->release();
    }

    // The state a new label has, showing `score`.
    void prepare(int score, const engine::Vec2& position) {
        setString(std::to_string(score));
        engine::Rgb colour;
        setColor(scoreColour(score, colour) ? colour : fontColour_);
        setOpacity(255);
        setPosition(position);
        setScale(0);
    }

    // The whole show, waiting `delay` seconds first; stopped whenever the label is spare.
    engine::Sequence* showAfter(float delay) {
        lead_->setDuration(delay < 0 ? 0 : delay);
        show_->retime();
        return show_;
    }

private:
    engine::Rgb fontColour_;
    engine::DelayTime* lead_ = nullptr;  // the first part of show_
    engine::Sequence* show_ = nullptr;   // its last part refers to the label without holding it
};

ScoreLabelPool::ScoreLabelPool() = default;

ScoreLabelPool::~ScoreLabelPool() {
    for (ScoreLabel* label : spare_) label->release();
}

void ScoreLabelPool::show(engine::Node* parent, int score, const engine::Vec2& position, float delay) {
    if (!parent) return;
    ScoreLabel* spare = nullptr;
    if (!spare_.empty()) {
        spare = spare_.back();
        spare_.pop_back();
    }
    ScoreLabel* label = spare ? spare : ScoreLabel::create(this);
    label->prepare(score, position);
    parent->addChild(label, 2);
    if (spare) spare->release();  // the parent holds it now
    label->runAction(label->showAfter(delay));
}

void ScoreLabelPool::giveBack(ScoreLabel* label) {
    const bool keep = spare_.size() < kMostSpares;
    if (keep) {
        label->retain();
        spare_.push_back(label);
    }
    label->removeFromParentAndCleanup(true);
}
