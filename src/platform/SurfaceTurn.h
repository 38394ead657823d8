#pragma once
// Turning a picture by whole degrees in software, for drawing turned text with plain copies.
#include <SDL.h>

namespace platform {

// A new ARGB8888 surface holding `source` turned `degrees` clockwise on screen (y down) about
// its centre, sampled bilinearly, transparent around it; its size is the turned picture's
// bounding box (plus a pixel each side for the soft edge), and its centre is the source's
// centre. nullptr when the source is not ARGB8888 or a surface cannot be made. The caller
// frees it.
SDL_Surface* turnSurface(const SDL_Surface* source, int degrees);

}  // namespace platform
