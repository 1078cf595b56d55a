#include <gtest/gtest.h>

#include "core/common_render.h"
#include "energy_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace {

using energy_testing::EnergyTest;

class EnergyStepTest : public EnergyTest {};

TEST_F(EnergyStepTest, StationsGenerateEachStepAndLoseWhatExceedsTheirCapacity) {
    PowerStation* filling = make<PowerStation>({10, 10}, 10, 5);
    PowerStation* full = make<PowerStation>({20, 20}, 10, 10);
    EnergyManager::Step();
    EXPECT_FLOAT_EQ(filling->Energy(), 5.5f);
    EXPECT_FLOAT_EQ(full->Energy(), 10);
    filling->energyPerSecond = 100;  // 10 in one step, cut back only at the end of it
    EnergyManager::Step();
    EXPECT_FLOAT_EQ(filling->Energy(), 10);
}

TEST_F(EnergyStepTest, AWireBetweenPlainNodesIsCastByBothEnds) {
    PowerNode* a = make({10, 10}, 10, 5);
    PowerNode* b = make({12, 10}, 10, 0);
    wire(a, b, 10);
    EnergyManager::Step();
    EXPECT_FLOAT_EQ(a->Energy(), 3);
    EXPECT_FLOAT_EQ(b->Energy(), 2);

    // Into a junction box only the source casts: no more than one cast per step.
    JunctionBox* box = make<JunctionBox>({14, 10}, 10, 0);
    PowerNode* c = make({16, 10}, 10, 5);
    wire(c, box, 10);
    EnergyManager::Step();
    EXPECT_FLOAT_EQ(box->Energy(), 1);
    EXPECT_FLOAT_EQ(c->Energy(), 4);
}

TEST_F(EnergyStepTest, TransfersAreBoundedByRateEnergyAndRoom) {
    struct Case {
        float sourceEnergy;
        float receiverEnergy;
        float rate;
        float moved;
    };
    for (const Case c : {Case{5, 0, 10, 1}, Case{0.3f, 0, 10, 0.3f}, Case{5, 9.8f, 10, 0.2f},
                         Case{5, 0, 4, 0.4f}, Case{5, 10, 10, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << c.sourceEnergy << " " << c.receiverEnergy << " " << c.rate);
        PowerNode* a = make({10, 10}, 10, c.sourceEnergy);
        PowerNode* b = make({12, 10}, 10, c.receiverEnergy);
        wire(a, b, c.rate)->Cast();
        EXPECT_FLOAT_EQ(a->Energy(), c.sourceEnergy - c.moved);
        EXPECT_FLOAT_EQ(b->Energy(), c.receiverEnergy + c.moved);
        EnergyManager::ClearAllData();
    }
}

TEST_F(EnergyStepTest, AJunctionBoxOffersItsEnergyInProportionToDemand) {
    struct Case {
        float boxEnergy;
        float moved1;
        float moved2;
    };
    // Demands 0.6 and 0.2. Holding 1.0 the offers are 0.75 and 0.25, capped by the demand;
    // holding 0.4 they are 0.3 and 0.1.
    for (const Case c : {Case{1, 0.6f, 0.2f}, Case{0.4f, 0.3f, 0.1f}}) {
        SCOPED_TRACE(c.boxEnergy);
        JunctionBox* box = make<JunctionBox>({10, 10}, 10, c.boxEnergy);
        PowerNode* r1 = make({20, 10}, 10, 9.4f);
        PowerNode* r2 = make({30, 10}, 10, 0);
        wire(box, r1, 10);
        wire(box, r2, 2);
        box->CastEnergy();
        EXPECT_NEAR(r1->Energy(), 9.4f + c.moved1, 1e-5);
        EXPECT_NEAR(r2->Energy(), c.moved2, 1e-5);
        EXPECT_NEAR(box->Energy(), c.boxEnergy - c.moved1 - c.moved2, 1e-5);
        EnergyManager::ClearAllData();
    }
}

TEST_F(EnergyStepTest, AnOverfullReceiverTakesNoShareOfABox) {
    // Between generation and excess removal a full station holds 10.5: its wire from the box
    // demands -0.5, and the battery's 0.51 would leave a sum of 0.01.
    JunctionBox* box = make<JunctionBox>({10, 10}, 10, 1);
    PowerStation* station = make<PowerStation>({20, 10}, 10, 10);
    PowerNode* battery = make({30, 10}, 10, 0);
    wire(box, station, 10);
    wire(box, battery, 5.1f);
    station->Generate();
    box->CastEnergy();
    EXPECT_FLOAT_EQ(station->Energy(), 10.5f);
    EXPECT_FLOAT_EQ(battery->Energy(), 0.51f);
    EXPECT_FLOAT_EQ(box->Energy(), 0.49f);
}

TEST_F(EnergyStepTest, WirelessSharesTheBudgetByWhatEachReceiverLacks) {
    JunctionBox* box = make<JunctionBox>({10, 10}, 10, 5);
    PowerNode* first = make({9, 10}, 10, 0);
    PowerNode* second = make({11, 10}, 10, 0);
    box->UpdateConnections();
    ASSERT_EQ(box->wirelessReceivers.size(), 2u);
    ASSERT_EQ(box->wirelessReceivers[0].get(), first);
    EXPECT_FLOAT_EQ(box->RequiredEnergy(), 20);

    box->SendToWireless();
    EXPECT_FLOAT_EQ(first->Energy(), 0.3f);
    EXPECT_FLOAT_EQ(second->Energy(), 0.6f * 10 / 19.7f);
    EXPECT_FLOAT_EQ(box->Energy(), 5 - 0.3f - 0.6f * 10 / 19.7f);
    EXPECT_EQ(box->wirelessReceivers[0].get(), first);  // two rotations: back in order

    // A pass that stops early leaves the list rotated for the next step.
    first->SetEnergy(9.4f);
    second->SetEnergy(10);
    box->SendToWireless();  // the first takes the whole budget, and nothing more is needed
    EXPECT_FLOAT_EQ(first->Energy(), 10);
    EXPECT_EQ(box->wirelessReceivers[0].get(), second);
}

TEST_F(EnergyStepTest, ADisabledNodeReadsMinusOneButTheFormulasStillRun) {
    // A disabled plain node does not cast, but its neighbour's cast uses -1 as its reading.
    PowerNode* off = make({10, 10}, 10, 5);
    PowerNode* on = make({12, 10}, 10, 3);
    wire(off, on, 10);
    off->DisableForTime(1, false);
    EXPECT_FLOAT_EQ(off->Energy(), -1);
    EnergyManager::Step();
    EXPECT_FLOAT_EQ(off->_energy, 0);  // -1 - (-1)
    EXPECT_FLOAT_EQ(on->Energy(), 2);

    // A disabled station writes generation and excess from its -1 reading.
    PowerStation* station = make<PowerStation>({20, 20}, 10, 5);
    station->DisableForTime(1, false);
    EnergyManager::Step();
    EXPECT_FLOAT_EQ(station->_energy, -1);
}

TEST_F(EnergyStepTest, ADisabledJunctionBoxSendsNothingWirelesslyAndKeepsItsStore) {
    JunctionBox* box = make<JunctionBox>({10, 10}, 10, 5);
    PowerNode* neighbour = make({11, 10}, 10, 2);
    box->UpdateConnections();
    box->DisableForTime(1, false);
    EnergyManager::Step();
    EXPECT_FLOAT_EQ(neighbour->Energy(), 2);
    EXPECT_FLOAT_EQ(box->_energy, 5);

    // Its output wire is still cast, with the box read as -1: energy flows back into it.
    PowerNode* far = make({30, 10}, 10, 4);
    wire(box, far, 10);
    box->CastEnergy();
    EXPECT_FLOAT_EQ(far->Energy(), 3);
    EXPECT_FLOAT_EQ(box->_energy, 0);
}

TEST_F(EnergyStepTest, DisablingForATimeEndsOnTheGameClock) {
    struct Case {
        bool add;
        float expectedEnd;
    };
    for (const Case c : {Case{true, 3}, Case{false, 2}}) {
        SCOPED_TRACE(c.add);
        PowerNode* n = make({10, 10}, 10, 5);
        const float now = static_cast<float>(engine.time().time());
        n->disableEndTime = now + 1;  // a disable that ends in a second
        n->DisableForTime(2, c.add);
        EXPECT_FLOAT_EQ(n->disableEndTime - now, c.expectedEnd);
        EnergyManager::ClearAllData();
    }
    PowerNode* n = make({10, 10}, 10, 5);
    n->DisableForTime(5, true);  // nothing running: counts from now
    EXPECT_FLOAT_EQ(n->disableEndTime, static_cast<float>(engine.time().time()) + 5);
}

TEST_F(EnergyStepTest, ShaderValuesFollowTheFillAndTheDisabledState) {
    platform::Node* block = engine.activeScene().createNode("Block");
    auto* entity = block->addBehaviour<Entity>();
    auto* sprite = block->addBehaviour<platform::SpriteRenderer>();
    entity->SpriteRend = sprite;
    auto* n = block->addBehaviour<PowerNode>();
    n->maxEnergy = 8;
    n->_energy = 4;
    n->hasEnergyMaterial = true;
    n->disabledColor = {0, 2, 0, 1};
    frames(1);
    EXPECT_FALSE(n->sprRenderer);  // taken from the entity one frame later
    frames(1);
    ASSERT_EQ(n->sprRenderer.get(), sprite);
    EXPECT_EQ(Common::GetVectorFromBlock(*sprite, "_DisabledColor"), glm::vec4(0, 2, 0, 1));
    EXPECT_FLOAT_EQ(n->MaterialEnergy(), 4);  // at creation: the stored value as it is

    n->SetEnergy(2);
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*sprite, "_Energy"), 0.25f);
    Common::SetFloatInBlock(*sprite, "_Energy", 7);
    n->SetEnergy(2);  // unchanged: not written again
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*sprite, "_Energy"), 7);

    n->DisableForTime(0.5f, false);
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*sprite, "_Disabled"), 1);
    frames(20);
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*sprite, "_Disabled"), 1);
    frames(20);  // enabled again: cleared at the next physics step
    EXPECT_FLOAT_EQ(n->Energy(), 2);
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*sprite, "_Disabled"), 0);
    EXPECT_FALSE(n->_matDisabledDirty);
}

TEST_F(EnergyStepTest, AStepLeavesEachFillShowingItsFinalEnergy) {
    std::vector<PowerNode*> nodes;
    for (int i = 0; i < 3; ++i) {
        PowerNode* n = make({10 + 2 * i, 10}, 10, 4.0f * i, false);
        n->hasEnergyMaterial = true;
        n->sprRenderer = n->node()->addBehaviour<platform::SpriteRenderer>();
        nodes.push_back(n);
    }
    frames(1);
    wire(nodes[2], nodes[1], 10);
    wire(nodes[1], nodes[0], 10);
    EnergyManager::Step();  // the middle node changes four times
    for (PowerNode* n : nodes) {
        EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*n->sprRenderer, "_Energy"), n->Energy() / 10);
        EXPECT_FLOAT_EQ(n->MaterialEnergy(), n->Energy() / 10);
    }
}

TEST_F(EnergyStepTest, TheHumStopsWhileDisabledAndFollowsTheFill) {
    PowerNode* n = make({10, 10}, 10, 5, false);
    auto* hum = n->node()->addBehaviour<platform::AudioSource>();
    auto clip = std::make_shared<platform::AudioClip>();
    clip->samples.assign(4410, 0.0f);
    hum->clip = clip;
    hum->loop = true;
    n->audioSource = hum;
    n->minMaxVolume = {0.2f, 1};
    frames(1);
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_FLOAT_EQ(n->Volume(), 0.6f);
    n->DisableForTime(1, false);
    frames(1);
    EXPECT_FALSE(hum->isPlaying());
    frames(65);
    EXPECT_TRUE(hum->isPlaying());
}

}  // namespace
