// Where the mark of a piece that would fall (or is to be held) is drawn: an outline about the
// piece's box and an arrow from its side the way it would go, as the matrices, column by column,
// that place the edges of a unit cube about the origin, the arrow's shaft (a cylinder 0.7 high
// about the origin) and its head (a cone 0.3 high about the origin). Plain numbers in and out.

// The ways a piece may go, as the editor names them, and the rotation (axis, angle) that turns an
// arrow along +y to point that way.
export const Ways = {
   "+x": [0, 0, 1, -Math .PI / 2],
   "-x": [0, 0, 1, Math .PI / 2],
   "+z": [1, 0, 0, Math .PI / 2],
   "-z": [1, 0, 0, -Math .PI / 2],
   "-y": [1, 0, 0, Math .PI],
};
const Axes = { "+x": [1, 0, 0], "-x": [-1, 0, 0], "+z": [0, 0, 1], "-z": [0, 0, -1], "-y": [0, -1, 0] };

// The 3 × 3 rotation of a unit axis by an angle, column by column.
function rotation ([x, y, z, angle])
{
   const c = Math .cos (angle), s = Math .sin (angle), t = 1 - c;

   return [t * x * x + c,     t * x * y + s * z, t * x * z - s * y,
           t * x * y - s * z, t * y * y + c,     t * y * z + s * x,
           t * x * z + s * y, t * y * z - s * x, t * z * z + c];
}

function matrix (linear, [x, y, z])
{
   return [... linear .slice (0, 3), 0, ... linear .slice (3, 6), 0, ... linear .slice (6, 9), 0, x, y, z, 1];
}

// Where the arrow starts: outside the side the piece goes to; for a drop, where what is under the
// piece would hide it, beside its front right edge (the home view's), from above its middle down.
function arrowStart (center, reach, way, length)
{
   if (way === "-y")
      return [center [0] + reach [0], center [1] + length / 2, center [2] + reach [2]];

   return center .map ((c, i) => c + Axes [way] [i] * reach [i]);
}

// box: { center, size } as [x, y, z]; way: one of Ways. { outline, shaft, head }, each 16 numbers.
export function markMatrices ({ center, size }, way)
{
   const largest = Math .max (... size);
   // Twice as far out as the selection's outline, which would hide it on a selected piece.
   const margin  = 0.04 + 0.02 * largest;
   const reach   = size .map (s => s / 2 + margin);
   const length  = Math .max (0.5, Math .min (2, largest / 2));
   const start   = arrowStart (center, reach, way, length);
   const turn    = rotation (Ways [way]);
   const along   = height => start .map ((s, i) => s + length * height * turn [3 + i]);
   const scaled  = turn .map (n => n * length);

   return {
      outline: matrix ([2 * reach [0], 0, 0, 0, 2 * reach [1], 0, 0, 0, 2 * reach [2]], center),
      shaft: matrix (scaled, along (0.35)),
      head: matrix (scaled, along (0.85)),
   };
}
