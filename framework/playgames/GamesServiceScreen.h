// framework/playgames/GamesServiceScreen.h - a games service's list screen drawn over the game
//
// What a games service shows when the game asks for its achievements or leaderboards: a card
// over the whole view with a title, a close button and a list of rows (a title, a line of
// detail and a short badge on the right; marked rows stand out, dimmed rows are greyed), drawn
// in the GUI pass with the engine's immediate GUI, so it looks the same in a window and
// headless. The list scrolls by whole rows (wheel over the card, the arrow keys, or the Up and
// Down buttons beside it); rows that do not fit are not drawn, so nothing spills out of the
// card. Close (the button) destroys the screen. Open replaces a screen already open. Main
// thread only; a games service on another thread posts Open to the main-thread queue.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

class GamesServiceScreen : public engine::Component {
public:
    struct Row {
        std::string title;      // first line, bold-sized
        std::string detail;     // second line, smaller
        std::string badge;      // right-hand text (points, a score)
        bool marked = false;    // stands out (unlocked, the player's own row)
        bool dimmed = false;    // greyed (locked)
    };

    static constexpr const char* kObjectName = "GamesServiceScreen";
    static constexpr const char* kCloseText = "Close";

    // Shows a screen with these rows (emptyText when there are none); replaces an open one.
    static GamesServiceScreen* Open(const std::string& title, std::vector<Row> rows, const std::string& emptyText);
    // The open screen, or nullptr.
    static GamesServiceScreen* Current();

    void Close();                                       // destroys the screen
    void ScrollBy(int rows);                            // kept inside the list
    int FirstVisibleRow() const { return firstRow; }
    int VisibleRowCount() const;                        // rows that fit in the list area
    const std::vector<Row>& Rows() const { return rows; }
    const std::string& Title() const { return title; }

    // ---- Layout (immediate-GUI pixels: origin top-left, y down) -----------------------------------
    engine::Rect CardRect() const;
    engine::Rect CloseButtonRect() const;
    engine::Rect ListRect() const;
    engine::Rect UpButtonRect() const;
    engine::Rect DownButtonRect() const;

    void OnUpdate() override;                           // wheel and keys
    void OnGui() override;                              // draws and answers the buttons
    void OnDestroy() override;

private:
    float Unit() const;                                 // a layout unit from the screen size
    float RowHeight() const { return Unit() * 3.4f; }
    void DrawRow(const Row& row, const engine::Rect& area) const;

    std::string title;                                  // the card's title
    std::vector<Row> rows;                              // every row
    std::string emptyText;                              // shown without rows
    int firstRow = 0;                                   // the first row drawn
};
