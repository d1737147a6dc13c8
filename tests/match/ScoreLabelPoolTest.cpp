// Score labels come from a spare store: a reused label must show exactly what a new one
// shows, frame by frame, and a label on an effect node that goes away goes with it.
#include "RulesTestSupport.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/scene/Node.h"
#include "match/AlgorithmGame.h"
#include "match/ScoreLabelPool.h"

#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace {

class ScoreLabelPoolTest : public RulesTest {};

// A label built the way every score label was built before labels were reused.
engine::Label* labelBuiltAnew(engine::Node* parent, int score, const engine::Vec2& position, float delay,
                              const engine::Rgb* colour) {
    engine::Label* label = engine::Label::createWithBMFont("fonts/font_score_show.fnt", std::to_string(score));
    if (colour) label->setColor(*colour);
    label->setPosition(position);
    label->setScale(0);
    parent->addChild(label, 2);
    label->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::ScaleTo::create(0, 1.2f),
                                              engine::MoveBy::create(0.1f, engine::Vec2(0, 10)),
                                              engine::DelayTime::create(0.2f), engine::FadeOut::create(0.1f),
                                              engine::RemoveSelf::create()));
    return label;
}

// The newest label on the effect node other than `except`.
engine::Label* newestLabel(engine::Node* effects, const engine::Node* except) {
    const auto& children = effects->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it != except)
            if (auto* label = dynamic_cast<engine::Label*>(*it)) return label;
    return nullptr;
}

TEST_F(ScoreLabelPoolTest, AReusedLabelShowsWhatANewOneShowsFrameByFrame) {
    ScoreLabelPool pool;
    struct Show {
        int score;
        engine::Vec2 position;
        float delay;
        bool coloured;  // the band colour of 300; else the font's own
    };
    const engine::Rgb band300{144, 255, 0};
    // A coloured score first, so the reused label must drop its colour for the font's own;
    // delays that end on a frame and one that falls between frames.
    const Show shows[] = {{300, {10, 20}, 0.25f, true}, {30, {50, 70}, 0.1f, false}, {750, {5, 5}, 0, false}};
    engine::Label* previous = nullptr;
    for (const Show& show : shows) {
        clearEffects();
        pool.show(effects, show.score, show.position, show.delay);
        engine::Label* pooled = newestLabel(effects, nullptr);
        ASSERT_NE(pooled, nullptr);
        if (previous) {
            EXPECT_EQ(pooled, previous) << "the spare label is taken again";
        }
        EXPECT_EQ(pool.spareCount(), 0u);
        const engine::Rgb red{255, 13, 0};
        const engine::Rgb* colour = show.coloured ? &band300 : (show.score >= 750 ? &red : nullptr);
        engine::Label* fresh = labelBuiltAnew(effects, show.score, show.position, show.delay, colour);
        fresh->retain();
        EXPECT_EQ(pooled->getString(), fresh->getString());
        EXPECT_EQ(pooled->getLocalZOrder(), 2);
        for (int frame = 0; frame < 64; ++frame) {
            EXPECT_EQ(pooled->getColor(), fresh->getColor()) << frame;
            EXPECT_EQ(pooled->getOpacity(), fresh->getOpacity()) << frame;
            EXPECT_EQ(pooled->getScale(), fresh->getScale()) << frame;
            EXPECT_EQ(pooled->getPosition(), fresh->getPosition()) << frame;
            EXPECT_EQ(pooled->getContentSize().width, fresh->getContentSize().width) << frame;
            EXPECT_EQ(pooled->getParent() != nullptr, fresh->getParent() != nullptr) << frame;
            harness::step(harness::kExactDt);
        }
        EXPECT_EQ(fresh->getParent(), nullptr);
        fresh->release();
        EXPECT_EQ(pool.spareCount(), 1u) << "the label went back when its show ended";
        previous = pooled;
    }
}

TEST_F(ScoreLabelPoolTest, LabelsDieWithTheirEffectNode) {
    ScoreLabelPool pool;
    pool.show(effects, 20, {0, 0}, 0);
    runFor(0.5f);
    ASSERT_EQ(pool.spareCount(), 1u);
    // Two labels on a node that leaves mid-show: the spare is taken, one more is made, and
    // neither comes back, because both went with the node.
    auto* gone = engine::Node::create();
    effects->addChild(gone);
    pool.show(gone, 20, {0, 0}, 0.2f);
    pool.show(gone, 40, {0, 0}, 0.2f);
    EXPECT_EQ(pool.spareCount(), 0u);
    runFor(0.1f);
    gone->removeFromParent();
    engine::AutoreleasePool::current().drain();
    runFor(1.0f);
    EXPECT_EQ(pool.spareCount(), 0u);
    // The pool goes on with new labels.
    pool.show(effects, 60, {0, 0}, 0);
    runFor(0.5f);
    EXPECT_EQ(pool.spareCount(), 1u);
    EXPECT_TRUE(effects->getChildren().empty());
}

TEST_F(ScoreLabelPoolTest, TheRulesShowScoresThroughTheirPool) {
    // A clear's worth of labels run out and come back; the next clear's labels are the same ones.
    for (int k = 0; k < 5; ++k) rules->addLabelScore(30, {10.0f * k, 0}, RulesTest::kSpecialStep * k);
    runFor(1.5f);
    EXPECT_TRUE(effects->getChildren().empty());
    const std::size_t spares = rules->scoreLabels.spareCount();
    ASSERT_GE(spares, 5u);
    for (int k = 0; k < 5; ++k) rules->addLabelScore(30, {10.0f * k, 0}, 0);
    EXPECT_EQ(rules->scoreLabels.spareCount(), spares - 5);
    EXPECT_EQ(watchLabels(), (std::vector<LabelSeen>(5, LabelSeen{30, 0})));
}

} // namespace
