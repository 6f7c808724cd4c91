// The blob rules' headless stand-ins of the match (manager, game mode, recording effect
// interface) serve the four-block tests too; they are compiled into this program here.
#include "tests/src/game/gumo/support/test_match.cpp"
