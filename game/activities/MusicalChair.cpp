/*
 * Drives the rounds as a loop between Update and a chain of coroutines. Update fills the bar until
 * StopPlayers sets stop; FindSeat then starts FindingSeat, which awaits NextRound, and that clears
 * stop so Update can fill the bar again. The shared round indexes speed, SpawnedChairs and MCR
 * alike and advances in NextRound, between removing the old chairs and showing the new ones.
 * Whether a pupil is still in the game is recorded only by its object being active.
 */
#include "game/activities/MusicalChair.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/Instantiate_OBJ.h"
#include "game/activities/NavMeshTest.h"
#include "game/activities/PlayingMember.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<MusicalChairRound> kMusicalChairRound("MusicalChairRound", [](auto& t) {
    t.Field("ChairInst", &MusicalChairRound::ChairInst);
    t.Field("sittingPos", &MusicalChairRound::sittingPos);
});

const hr::TypeRegistration<MusicalChair> kMusicalChair("MusicalChair", [](hr::TypeBuilder<MusicalChair>& t) {
    t.Field("MusicalBar", &MusicalChair::MusicalBar);
    t.Field("SitButton", &MusicalChair::SitButton);
    t.Field("round", &MusicalChair::round);
    t.Field("speed", &MusicalChair::speed);
    t.Field("MainPlayer", &MusicalChair::MainPlayer);
    t.Field("SpawnedChairs", &MusicalChair::SpawnedChairs);
    t.Field("MCR", &MusicalChair::MCR);
    t.Field("Players", &MusicalChair::Players);
    t.Field("fill", &MusicalChair::fill);
    t.Field("Destinations", &MusicalChair::Destinations);
    t.Field("stop", &MusicalChair::stop);
    t.Operation("FindSeat", &MusicalChair::FindSeat);
    t.Operation("StopPlayers", &MusicalChair::StopPlayers);
});

void PlayState(hr::GameObject& walker, const char* state) {
    if (hr::Animator* animator = AnimatorOf(&walker)) animator->Play(state);
}

}  // namespace

void MusicalChair::Start() {
    const auto rounds = static_cast<std::size_t>(kRounds);
    // Short lists are reported, but the game still starts; the later lookups check their index for
    // themselves.
    if (speed.size() < rounds || SpawnedChairs.size() < rounds || MCR.size() < rounds)
        hr::Log::Errorf(
            "{}: MusicalChair needs {} entries in speed, SpawnedChairs and MCR (it has {}, {} and {})",
            GetGameObject().Path(), kRounds, speed.size(), SpawnedChairs.size(), MCR.size());
    StartCoroutine(BeginGame(), "BeginGame");
}

hr::Task MusicalChair::BeginGame() {
    SetObjectActive(SitButton, false);
    round = 0;
    if (hr::Image* bar = fill.Get()) bar->SetFillAmount(0.0f);
    // Only the walkers wait for this second: Update fills the bar as long as stop is false.
    co_await hr::WaitSeconds(1.0);
    for (hr::GameObject* walker : Walkers())
        SwitchWalker(*walker, true);
}

void MusicalChair::Update() {
    if (stop) return;
    hr::Image* bar = fill.Get();
    if (!bar) return;
    const float duration = RoundDuration();
    // Each frame adds its share of the duration: with speed 20 a 0.02 s frame adds 0.001. A
    // duration of 0 fills the bar at once, which also avoids dividing by zero.
    bar->SetFillAmount(duration > 0.0f ? bar->FillAmount() + GetEngine().time.deltaTime / duration : 1.0f);
    if (bar->FillAmount() >= 1.0f) StopPlayers();
}

float MusicalChair::RoundDuration() {
    const bool known = round >= 0 && round < static_cast<int>(speed.size());
    if (known && speed[static_cast<std::size_t>(round)] > 0.0f) return speed[static_cast<std::size_t>(round)];
    // Update asks in every frame while the music plays, so the round is remembered to log the
    // error once and not per frame.
    if (reportedRound_ != round) {
        reportedRound_ = round;
        hr::Log::Errorf("{}: MusicalChair has no positive speed for round {}; the music stops at once",
                        GetGameObject().Path(), round);
    }
    return 0.0f;
}

void MusicalChair::StopPlayers() {
    for (hr::GameObject* walker : Walkers()) {
        SwitchWalker(*walker, false);
        // Cleared by hand, because a switched-off NavMeshTest no longer updates the "walk" flag
        // itself.
        if (hr::Animator* animator = AnimatorOf(walker)) animator->SetBool("walk", false);
    }
    // Emptied here so that the next round's bar starts from 0 when NextRound clears stop.
    if (hr::Image* bar = fill.Get()) bar->SetFillAmount(0.0f);
    SetObjectActive(MusicalBar, false);
    SetObjectActive(SitButton, true);
    stop = true;
}

void MusicalChair::FindSeat() {
    // The player's character starts seeking at the press, the pupils 1 s later in FindingSeat.
    if (hr::GameObject* me = MainPlayer.Get()) EnableMember(*me, true);
    SetObjectActive(Destinations, false);
    SetObjectActive(MusicalBar, false);
    SetObjectActive(SitButton, false);
    // Rounds 0 and 1 lead on to another round; in round 2 the press completes the level without
    // waiting for anyone to sit.
    if (round < kRounds - 1) {
        StartCoroutine(FindingSeat(), "FindingSeat");
    } else {
        GameManager::Instance()->LevelComplete();
    }
}

hr::Task MusicalChair::FindingSeat() {
    co_await hr::WaitSeconds(1.0);
    for (const hr::Ref<hr::GameObject>& pupil : Players) {
        hr::GameObject* p = pupil.Get();
        if (!p || !p->ActiveInHierarchy()) continue;
        EnableMember(*p, true);
        // A seat accepts a pupil by this tag.
        p->SetTag("OtherPlayers");
    }
    // Awaited in the same coroutine, so the delays add up: 1 s here, then 3 s and 1 s, make the 5
    // s from press to new round.
    co_await NextRound();
}

hr::Task MusicalChair::NextRound() {
    co_await hr::WaitSeconds(3.0);
    GameManager::Instance()->FadeInOut();
    // Gives the fade time to cover the screen before characters and chairs change.
    co_await hr::WaitSeconds(1.0);
    SetObjectActive(MusicalBar, true);
    SetObjectActive(SitButton, false);
    // Pupils left standing are out; the seated ones play on. The player's character always plays on.
    for (const hr::Ref<hr::GameObject>& pupil : Players) {
        hr::GameObject* p = pupil.Get();
        if (!p || !p->ActiveInHierarchy()) continue;
        // Seat seeking goes off for seated and standing pupils alike, before the walk begins
        // again.
        EnableMember(*p, false);
        PlayState(*p, "Idle");
        auto* member = p->GetComponent<PlayingMember>();
        if (member && member->inn) {
            // Cleared so that a seat won in this round does not count in the next.
            member->inn = false;
        } else {
            // Puts the pupil out for good: Walkers and the loops over Players pass over inactive
            // objects.
            p->SetActive(false);
        }
    }
    if (hr::GameObject* me = MainPlayer.Get()) {
        EnableMember(*me, false);
        PlayState(*me, "Idle");
    }
    SetObjectActive(Destinations, true);
    // This round's chairs go, the next round's come.
    if (const MusicalChairRound* done = RoundRecord(round)) {
        for (const hr::Ref<hr::GameObject>& placeholder : done->ChairInst)
            if (hr::GameObject* o = placeholder.Get())
                if (auto* chair = o->GetComponent<Instantiate_OBJ>()) chair->DestroyThis();
    }
    // Uses the old round and the call below the increment uses the new one: after round 0, set 0
    // goes off, round becomes 1 and set 1 comes on.
    SetChairSet(round, false);
    if (round < kRounds - 1) ++round;
    // Walkers is built afresh here, so the pupils just put out are not switched on again.
    for (hr::GameObject* walker : Walkers())
        SwitchWalker(*walker, true);
    SetChairSet(round, true);
    // Comes last, so the bar starts to fill only once the walkers and chairs of the new round are
    // in place.
    stop = false;
}

const MusicalChairRound* MusicalChair::RoundRecord(int r) const {
    return r >= 0 && r < static_cast<int>(MCR.size()) ? &MCR[static_cast<std::size_t>(r)] : nullptr;
}

void MusicalChair::SetChairSet(int r, bool active) {
    // An index outside the list is passed over quietly; Start has already reported a short list.
    if (r >= 0 && r < static_cast<int>(SpawnedChairs.size()))
        SetObjectActive(SpawnedChairs[static_cast<std::size_t>(r)], active);
}

const std::vector<hr::Ref<hr::GameObject>>* MusicalChair::RoundSeats() const {
    // The pointer leads into MCR itself, so it must not be kept across a change to that list.
    if (const MusicalChairRound* record = RoundRecord(round)) return &record->sittingPos;
    hr::Log::Errorf("{}: MusicalChair has no chairs for round {}", GetGameObject().Path(), round);
    return nullptr;
}

std::vector<hr::GameObject*> MusicalChair::Walkers() const {
    std::vector<hr::GameObject*> out;
    for (const hr::Ref<hr::GameObject>& pupil : Players)
        if (hr::GameObject* p = pupil.Get(); p && p->ActiveInHierarchy()) out.push_back(p);
    // Added without the active check that the pupils get, since the player's character is never
    // put out.
    if (hr::GameObject* me = MainPlayer.Get()) out.push_back(me);
    return out;
}

void MusicalChair::EnableMember(hr::GameObject& walker, bool enabled) {
    if (auto* member = walker.GetComponent<PlayingMember>()) {
        member->SetEnabled(enabled);
    } else {
        hr::Log::Errorf("{}: plays musical chairs without a PlayingMember", walker.Path());
    }
}

}  // namespace game
