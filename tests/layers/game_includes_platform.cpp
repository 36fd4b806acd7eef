// Must not compile: the game reaches the save only through the engine's preference store.
#include "platform/native/sqlite_preference_backend.h"
