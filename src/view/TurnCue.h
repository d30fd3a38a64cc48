#pragma once

class QPainter;
class QRectF;

namespace modulino::view {

// The cue that the model was turned since the picture before, drawn in the top right corner of a
// picture: a round arrow the way it turns seen from above, with "¼" or "½". Nothing for no turn.
void drawTurnCue(QPainter& painter, const QRectF& picture, int quarterTurns);

} // namespace modulino::view
