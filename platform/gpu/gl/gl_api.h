#pragma once
// The GL 4.5 core entry points, linked directly from the GL dispatch library.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

// sRGB block formats come from an extension the core header leaves out.
#ifndef GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT
#define GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT 0x8C4D
#define GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT 0x8C4E
#define GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT 0x8C4F
#endif
