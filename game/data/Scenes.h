// The names of the scenes the game loads by configuration. Plain record inside GameData.
#pragma once

#include <string>

namespace game {

struct Scenes {
    std::string splash;           // the gameplay scene's home button
    std::string mainMenu;         // after the splash bar; home of character selection and outfit shop
    std::string gameLoading;      // the loading screen before every level
    std::string levelSelection;   // "LevelSelector"
    std::string playerSelection;  // the main menu's play button, the level selection's back button
    std::string mainScene;        // "MainScene"; read by no operation
    std::string garage;           // the vehicle shop, opened from the main menu
};

}  // namespace game
