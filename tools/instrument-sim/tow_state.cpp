/*
 * Maps a tow phase to a fixed lower-case word; OnDeck and values outside the enum both reach the
 * final return.
 */
#include "tools/instrument-sim/tow_state.h"

QString TowState::phase_name(TowPhase phase)
{
    switch (phase) {
    case TowPhase::Shooting:
        return QStringLiteral("shooting");
    case TowPhase::Towing:
        return QStringLiteral("towing");
    case TowPhase::Hauling:
        return QStringLiteral("hauling");
    case TowPhase::OnDeck:
        break;
    }
    return QStringLiteral("on-deck");
}
