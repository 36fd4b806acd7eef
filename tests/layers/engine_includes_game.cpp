// Must not compile: the engine knows nothing of the game built on it.
#include "game/core/wallet.h"
