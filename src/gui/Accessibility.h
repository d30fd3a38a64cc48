#pragma once

namespace modulino {

// Gives screen readers what Qt cannot know of the window's own controls: an up-down pair is a
// spin box that reports its position in scene units, a colour swatch a button that reports its
// colour in words and opens the colour dialog when pressed, the shape list keeps its name, and
// the status line is a notification. Installing it twice is harmless.
void installAccessibility();

} // namespace modulino
