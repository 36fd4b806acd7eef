#pragma once

// OpenGL ES 3.0, which WebGL2 matches: nothing beyond it is used.
#include <GLES3/gl3.h>
