// LevelEnbalesDisables: the level script on each level root object — what the level switches on and
// off when it begins, its instruction text, what appears on the instruction's OK, the follow camera's
// starting heading, and its dialogue.
//
// The dialogue is a list of talks, each a list of lines shown one at a time in the level flow
// controller's dialogue box. Statement shows the current line; the box's next button appears 1 s
// after each line but the last, its close button 1 s after the last. Closing (BoxOff) applies the
// last line's switches, resumes its action point, may complete the level, and moves on to the next
// talk.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/serial/Event.h"

namespace game {

// One line of a talk.
struct Dialogues {
    std::string chat;       // the text shown in the dialogue box
    bool AllowWin = false;  // on a talk's last line: closing it completes the level
    std::vector<hr::Ref<hr::GameObject>>
        ChatEnable;  // activated when the line is shown (last line: on close)
    std::vector<hr::Ref<hr::GameObject>> ChatDisable;  // deactivated likewise, after ChatEnable
    hr::Ref<hr::GameObject> currentCheckpoint;         // optional action point whose AfterTask runs on close
    hr::Ref<hr::GameObject> cameraPosition;  // optional: the main camera takes its pose for the line
    bool Me = false;                         // play PlayerAnim on the player
    std::string PlayerAnim;                  // animation state played on the player's controller
    bool Other = false;                      // play OppAnim on OtherPerson
    hr::Ref<hr::GameObject> OtherPerson;     // the other character of the line
    std::string OppAnim;                     // animation state played on OtherPerson's controller
    std::vector<hr::Ref<hr::GameObject>> ChatLateEnable;   // last line only: activated after the close
    std::vector<hr::Ref<hr::GameObject>> ChatLateDisable;  // last line only: deactivated after the close
    hr::Signal<> OnEnd;                                    // last line only: raised when the talk closes
};

// A talk: its lines in order.
struct LevelTalk {
    std::vector<Dialogues> chatNum;
};

class LevelEnbalesDisables : public hr::Component {
public:
    std::string level_Statement;      // the instruction text of the instruction, info and pause popups
    float CamAngle = 0.0f;            // degrees: the follow camera's starting heading (pitch starts at 0)
    bool InstructionAtStart = false;  // the level flow controller places the player and shows the instruction
    std::vector<hr::Ref<hr::GameObject>> Level_Enables;   // activated when the script starts
    std::vector<hr::Ref<hr::GameObject>> Level_Disables;  // deactivated when the script starts, after them
    std::vector<hr::Ref<hr::GameObject>> oK_Objects;      // activated on the instruction's OK
    std::vector<LevelTalk> talk;                          // the talks in the order they are played

    // --- run time ---------------------------------------------------------------------------------
    int dialogueNum = 0;   // the current line within the current talk
    int talkNum = 0;       // the current talk
    bool levelUp = false;  // set by a last line with AllowWin: the talk's close completes the level

    // Shows the current line of the current talk; past the last talk (or on an empty one) it logs a
    // warning and does nothing.
    void Statement();
    // Shows a line that is not its talk's last, with the next button after 1 s.
    void WorkingDialogues();
    // Shows the talk's last line, with the close button after 1 s.
    void DialoguesEnd();
    // The close button: ends the talk over 1 s and moves on to the next one.
    void BoxOff();
    // Places the main camera (its follow component off) at the current line's cameraPosition.
    void FixCameraPosition();
    void Enables();
    void Disables();
    void OKEnables();

    void Start() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    // The line at dialogueNum of talk talkNum, or null when either is out of range.
    Dialogues* CurrentLine();
    hr::Task ShowAfterASecond(hr::Ref<hr::GameObject> button);
    hr::Task CloseTalk();
};

}  // namespace game
