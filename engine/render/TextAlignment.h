#pragma once

#include <cstdint>

namespace engine {

// Where each line of a label sits across its box.
enum class TextHAlignment : uint8_t { Left, Center, Right };

// Where the block of lines sits within a label's box when the box is taller than the text.
enum class TextVAlignment : uint8_t { Top, Center, Bottom };

}  // namespace engine
