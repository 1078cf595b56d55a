// The step runs on plain arrays gathered from the nodes; it must give, bit for bit, what the
// nodes' own operations give when run pass by pass.

#include <gtest/gtest.h>

#include <vector>

#include "energy_fixture.h"
#include "platform/clone.h"

namespace {

using energy_testing::EnergyTest;

struct Outcome {
    std::vector<float> energy;
    std::vector<float> fill;
    std::vector<const PowerNode*> receivers;
    std::vector<bool> arcsShown;
    bool operator==(const Outcome&) const = default;
};

class PlainStepTest : public EnergyTest {
  protected:
    std::vector<PowerNode*> nodes;

    // A crowded 6x6 patch: stations, boxes with receivers and arcs, plain nodes, some of
    // them disabled or overfull, and random wires between any two.
    void build() {
        platform::Template arcTemplate;
        arcTemplate.prototype().addBehaviour<WirelessArc>();
        const auto arc = std::make_shared<platform::Template>(arcTemplate);
        for (int i = 0; i < 36; ++i) {
            const Vector2Int cell{50 + i % 6, 50 + i / 6};
            const float energy = static_cast<float>((i * 7) % 12);
            PowerNode* node = nullptr;
            if (i % 7 == 3) {
                node = make<PowerStation>(cell, 10, energy + 1);
            } else if (i % 5 == 1) {
                auto* box = make<JunctionBox>(cell, 10, energy, false);
                box->Lightning = arc;
                frames(1);
                node = box;
            } else {
                node = make(cell, 10, energy);
            }
            if (i % 9 == 4) node->DisableForTime(100, false);
            nodes.push_back(node);
        }
        platform::Random& random = engine.random();
        for (int w = 0; w < 60; ++w) {
            PowerNode* from = nodes[static_cast<std::size_t>(random.Range(0, 36))];
            PowerNode* to = nodes[static_cast<std::size_t>(random.Range(0, 36))];
            wire(from, to, static_cast<float>(random.Range(1, 20)));
        }
    }

    // Consumers spend, so every step moves energy again; one box runs dry in its first round
    // of a wireless send, so the send stops early and its receivers stay turned.
    void drain() {
        for (std::size_t i = 0; i < nodes.size(); i += 4) nodes[i]->_energy *= 0.5f;
        ASSERT_NE(dynamic_cast<JunctionBox*>(nodes[16]), nullptr);
        nodes[16]->_energy = 0.25f;
    }

    Outcome outcome() const {
        Outcome o;
        for (const PowerNode* node : nodes) {
            o.energy.push_back(node->_energy);
            o.fill.push_back(node->_matEnergy);
        }
        for (const JunctionBox* box : EnergyManager::junctionBoxes) {
            for (const auto& r : box->wirelessReceivers) o.receivers.push_back(r.get());
            for (const auto& a : box->lightnings) o.arcsShown.push_back(a->node()->activeSelf());
        }
        return o;
    }

    void restore(const std::vector<float>& energy) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->_energy = energy[i];
            nodes[i]->_matEnergy = -7;  // shows which fills were written
        }
        EnergyManager::UpdateEnergyMap();  // receivers back in ring order
    }
};

TEST_F(PlainStepTest, MatchesTheNodesOwnPassesBitForBit) {
    build();
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        std::vector<float> start;
        for (const PowerNode* node : nodes) start.push_back(node->_energy);

        restore(start);
        for (PowerStation* s : EnergyManager::powerStations) s->Generate();
        for (JunctionBox* b : EnergyManager::junctionBoxes) b->SendToWireless();
        for (PowerNode* n : EnergyManager::powerNodes) n->CastEnergy();
        for (PowerStation* s : EnergyManager::powerStations) s->DissolveExcessEnergy();
        const Outcome expected = outcome();

        restore(start);
        EnergyManager::Step();
        ASSERT_EQ(outcome(), expected);
        // Drained a little, so the next step moves energy again.
        drain();
    }
}

TEST_F(PlainStepTest, ArraysKeptBetweenStepsGiveWhatFreshOnesGive) {
    build();
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        std::vector<float> start;
        for (const PowerNode* node : nodes) start.push_back(node->_energy);
        std::vector<std::vector<platform::Ref<PowerNode>>> rings;
        for (const JunctionBox* box : EnergyManager::junctionBoxes) {
            rings.push_back(box->wirelessReceivers);
        }

        EnergyManager::Step();  // the arrays of the step before
        const Outcome kept = outcome();

        for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i]->_energy = start[i];
        for (std::size_t b = 0; b < rings.size(); ++b) {
            EnergyManager::junctionBoxes[b]->wirelessReceivers = rings[b];
        }
        EnergyManager::NetworkChanged();
        EnergyManager::Step();
        ASSERT_EQ(kept, outcome());
        drain();
        nodes[static_cast<std::size_t>(step)]->DisableForTime(0.05f, false);
        if (auto* station = dynamic_cast<PowerStation*>(nodes[3])) {
            station->energyPerSecond += 1;
        }
    }
}

}  // namespace
