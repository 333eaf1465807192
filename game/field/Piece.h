#pragma once
// One brick or bonus on the field. Its look is a scene Item on the playing level whose animation
// the piece drives by starting actions; its logic is this record and a per-frame state machine.
// All timing reads g_frameTime; a step lasts g_stepTime milliseconds and moves one cell.
//
// Rules run only where a piece comes to rest: after appearing, at the end of a move, when its path
// is blocked and when it gives up, after a fall or a swap. The awaited animation events
// ("BURN_END", "DESTROY_END", "ActivateEnd") are read from the item's play state and cleared.

#include <cstdint>

#include "game/field/Playfield.h"

class Item;
struct FrameInfo;

enum class PieceState : int32_t {
    Stay = 0,
    Move = 1,
    Disappear = 2,
    Appear = 3,
    Select = 4,
    Blocked = 5,
    Fall = 6,
    Swap = 7,
    Activate = 9,
};

// A broom of no Metla: rand() never returns it, so no other piece shares it.
inline constexpr int32_t kNoBroomGroup = -1;

struct Piece {
    Piece(PieceKind kind, int32_t x, int32_t y, Item* item);
    // Ends the piece's looping effect sound, whose keep-playing flag lives in the piece.
    ~Piece();
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    CellPos cell;
    CellPos target;
    CellPos nextCell;
    PieceState state = PieceState::Stay;
    PieceKind kind = 0;
    bool destroy = false;
    bool effectSound = false;
    Item* item = nullptr;  // not owned: it belongs to its level and is deleted with the piece
    bool finished = false;
    uint32_t stepStart = 0;
    uint32_t activationTime = 0;
    // Frame time at which the piece entered its state; a state entered again keeps it.
    uint32_t stateSince = 0;
    int32_t broomDirection = 0;
    int32_t broomGroup = kNoBroomGroup;

    bool IsAt(int32_t x, int32_t y) const { return cell.x == x && cell.y == y; }
    void SetState(PieceState s);
    void Update(int32_t elapsedMilliseconds, FrameInfo* frame);
    bool StepToward(int32_t tx, int32_t ty);
    bool SearchPaths(int32_t x, int32_t y, int32_t depth);

  private:
    void UpdateRest();
    void UpdateMove();
    void UpdateBlocked();
    void UpdateAppear();
    void UpdateFall();
    void UpdateSwap();
    void UpdateDisappear();
    void UpdateActivate();
    void UpdateMetla();
    void UpdateFireball();
    void RunEffect();
    // Stay, item on the cell's pixel position, then the rule (except in the fourth game).
    void Settle();
    // Fall state, one cell down.
    void StartFall();
    // At the step's end the piece stands on nextCell; until then its item moves along the step.
    void AdvanceStep();
    void PutItemOnCell();
    void PutItem(int32_t x, int32_t y);
    void Tremble();
    // The position within a straight step from cell to nextCell at elapsed e of T.
    void PutItemInStep();
    bool TakeEvent(const char* name);
    // state := s, without the state's action; stateSince moves only when the state changes.
    void EnterState(PieceState s);
};
