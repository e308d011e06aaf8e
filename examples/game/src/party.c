/*
 * Scans a trainer's members for the top level, and a member's four moves for the one move_damage
 * rates highest.
 */
#include "party.h"

#include "battle.h"

int party_highest_level(const struct Trainer *trainer)
{
    int highest = 0;
    for (int i = 0; i < trainer->partySize; i++)
        if (trainer->party[i].lvl > highest)
            highest = trainer->party[i].lvl;
    return highest;
}

int party_best_move(const struct TrainerBeast *member, int defender)
{
    int best = MOVE_NONE, best_damage = 0;
    for (int i = 0; i < 4; i++) {
        int damage = move_damage(member->lvl, member->species, member->moves[i], defender);
        /* Strictly greater, so the earlier slot wins a tie and empty slots are passed over. */
        if (damage > best_damage) {
            best = member->moves[i];
            best_damage = damage;
        }
    }
    return best;
}
