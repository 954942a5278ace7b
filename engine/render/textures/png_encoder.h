#pragma once
// Encodes RGBA8 pixels as a PNG file (colour type 6, eight bits a channel). The pixels come in the
// texture layout (rows from the bottom); the file holds the top row first, as every PNG does.

#include <string>

namespace engine {

class Texture2D;

// False (logged) for an empty texture or when the encoder fails; `out` is replaced on success.
bool EncodeToPng(const Texture2D& texture, std::string& out);

}  // namespace engine
