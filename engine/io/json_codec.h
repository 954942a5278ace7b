#pragma once
// The JSON codecs of field values live with reflection; this header is kept for the code that
// reads and writes records through them.
#include "engine/reflect/json_codec.h"
