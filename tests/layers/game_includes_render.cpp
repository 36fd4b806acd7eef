// Must not compile: the game runs headless and never sees the renderer.
#include "render/gl/gl.h"
