/*
 * OnEnable starts one choice per activation, directly or through the delayed ChooseLater.
 * ChooseSeat scans the round's seats, shows them and hands the chosen one to the NavMeshTest
 * component as its destination.
 */
#include "game/activities/PlayingMember.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/MusicalChair.h"
#include "game/activities/NavMeshTest.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<PlayingMember> kPlayingMember("PlayingMember", [](auto& t) {
    t.Field("MC", &PlayingMember::MC);
    t.Field("inn", &PlayingMember::inn);
    t.Field("NearestChair", &PlayingMember::NearestChair);
    t.Field("distance", &PlayingMember::distance);
    t.Field("ThatChair", &PlayingMember::ThatChair);
    t.Field("Player", &PlayingMember::Player);
    t.Field("val", &PlayingMember::val);
});

constexpr double kPupilDelay = 0.5;  // seconds a pupil takes before it picks

}  // namespace

void PlayingMember::OnEnable() {
    // NearestChair serves as both the reach limit and the running minimum. Without this reset, a 2
    // m result from the last round would rule out a seat 3 m away in this one.
    NearestChair = kReach;
    if (Player) {
        ChooseSeat();
    } else {
        StartCoroutine(ChooseLater(), "ChooseLater");
    }
}

hr::Task PlayingMember::ChooseLater() {
    co_await hr::WaitSeconds(kPupilDelay);
    ChooseSeat();
}

void PlayingMember::ChooseSeat() {
    MusicalChair* game = MC.Get();
    if (!game) {
        hr::Log::Errorf("{}: PlayingMember has no MusicalChair to play", GetGameObject().Path());
        return;
    }
    const std::vector<hr::Ref<hr::GameObject>>* seats = game->RoundSeats();
    if (!seats) return;
    ThatChair.Reset();
    const glm::vec3 here = GetTransform().Position();
    for (std::size_t i = 0; i < seats->size(); ++i) {
        hr::GameObject* seat = (*seats)[i].Get();
        if (!seat) continue;
        distance = glm::distance(here, seat->GetTransform().Position());
        // For seats at 4, 3 and 3 m the second is chosen: 4 < 10, then 3 < 4, but 3 < 3 fails,
        // leaving val at 1.
        if (distance < NearestChair) {
            NearestChair = distance;
            ThatChair = seat;
            val = static_cast<int>(i);
        }
    }
    if (Player) {
        SetObjectActive(ThatChair, true);
    } else {
        for (const hr::Ref<hr::GameObject>& seat : *seats)
            SetObjectActive(seat, true);
    }
    // With no seat in reach the walker is not switched on; val keeps its earlier value, so test
    // ThatChair to learn whether a choice was made.
    if (!ThatChair) return;
    SwitchWalker(GetGameObject(), true);
    if (auto* walker = GetComponent<NavMeshTest>()) walker->Destination = ThatChair;
}

}  // namespace game
