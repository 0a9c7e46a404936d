#pragma once

// Where a climbing thief stands in its short life on the wall.
enum EThiefStatus : int {
    kThiefStatusClimbing = 10,  // on the wall; the initial state
    kThiefStatusFallen = 11,    // knocked off, at the end of its fall
    kThiefStatusEscaped = 12,   // over the top, invisible
};
