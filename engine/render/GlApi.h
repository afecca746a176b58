#pragma once

// Our own OpenGL 3.3 core calls, linked directly against the system's libGL.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
