#pragma once

// Told which button of the game-over board was pressed, just before the board goes.
class GameOverBoardDelegate {
public:
    // The indices are the buttons' tags.
    static constexpr int kItemPlayAgain = 100;
    static constexpr int kItemGoOn = 101;

    virtual ~GameOverBoardDelegate() = default;
    virtual void didClickItem(int /*index*/) {}
};
